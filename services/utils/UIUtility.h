#pragma once

#include <string_view>
#include <vector>

namespace Engine {
struct Color;
}
namespace Engine::UI {
class Graphic;
class Text;
} // namespace Engine::UI

namespace ORVANE::Utils {

// UI helpers: text widths from the font's glyph advances, material values set on a graphic's own copy, and evenly
// spaced positions of a group of items with an extra gap around a chosen item.
class UIUtility {
public:
    // The width of `message` in the text's font and style: the sum of the glyph advances at the text's size (the
    // size a TextBestFit really draws at); characters the font lacks add nothing, a text without a font gives 0.
    static int CalculateLengthOfText(Engine::UI::Text& text, std::string_view message);
    static int CalculateLength(Engine::UI::Text& text, std::string_view message);
    // The width of the text's own string.
    static int GetLength(Engine::UI::Text& text);

    // Each gives the graphic a new material copied from its current one, then sets the value on the copy: false
    // (nothing set) when the copy has no such property.
    static bool SetMaterialInteger(Engine::UI::Graphic& graphic, int propertyId, int value);
    static bool SetMaterialFloat(Engine::UI::Graphic& graphic, int propertyId, float value);
    static bool SetMaterialColor(Engine::UI::Graphic& graphic, int propertyId, const Engine::Color& value);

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
