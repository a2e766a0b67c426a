#pragma once

#include <vector>

namespace ORVANE::Utils {

// UI helpers: evenly spaced positions of a group of items with an extra gap around a chosen item.
class UIUtility {
public:
    // `length` positions, element i = i * offset, plus offsetAdded * pivot at `index` and offsetAdded after it.
    // A pivot outside 0..1 or an index outside the group logs "UIUtility.GroupPosWithPivot() : Params Error" and
    // gives zeros; a negative length then raises Engine::ArgumentOutOfRangeException.
    static std::vector<float> GroupPosWithPivot(int index, int length, float offset, float offsetAdded, float pivot);
    static std::vector<float> GroupPosOnTop(int index, int length, float offset, float offsetAdded);
    static std::vector<float> GroupPosOnMid(int index, int length, float offset, float offsetAdded);
    static std::vector<float> GroupPosOnBottom(int index, int length, float offset, float offsetAdded);
    // GroupPosOnMid without the parameter check, except that element 0 never receives an addition.
    static std::vector<float> GetPositionsByGroup(int index, int length, float offset, float offsetAdd);
};

} // namespace ORVANE::Utils
