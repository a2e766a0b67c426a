#include "services/utils/UIUtility.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace ORVANE::Utils {
namespace {

std::vector<float> Zeros(int length) {
    if (length < 0) {
        throw Engine::ArgumentOutOfRangeException("The group length must not be negative. (Parameter 'length')");
    }
    return std::vector<float>(static_cast<size_t>(length), 0.0f);
}

} // namespace

std::vector<float> UIUtility::GroupPosWithPivot(int index, int length, float offset, float offsetAdded, float pivot) {
    if (pivot < 0 || pivot > 1 || index < 0 || index > length - 1) {
        Engine::Debug::LogError("UIUtility.GroupPosWithPivot() : Params Error");
        return Zeros(length);
    }
    std::vector<float> positions = Zeros(length);
    for (int i = 0; i < length; ++i) {
        float p = static_cast<float>(i) * offset;
        if (i == index) {
            p += offsetAdded * pivot;
        }
        if (i > index) {
            p += offsetAdded;
        }
        positions[static_cast<size_t>(i)] = p;
    }
    return positions;
}

std::vector<float> UIUtility::GroupPosOnTop(int index, int length, float offset, float offsetAdded) {
    return GroupPosWithPivot(index, length, offset, offsetAdded, 0.0f);
}

std::vector<float> UIUtility::GroupPosOnMid(int index, int length, float offset, float offsetAdded) {
    return GroupPosWithPivot(index, length, offset, offsetAdded, 0.5f);
}

std::vector<float> UIUtility::GroupPosOnBottom(int index, int length, float offset, float offsetAdded) {
    return GroupPosWithPivot(index, length, offset, offsetAdded, 1.0f);
}

std::vector<float> UIUtility::GetPositionsByGroup(int index, int length, float offset, float offsetAdd) {
    std::vector<float> positions = Zeros(length);
    for (int i = 1; i < length; ++i) {
        float p = static_cast<float>(i) * offset;
        if (i == index) {
            p += offsetAdd * 0.5f;
        }
        if (i > index) {
            p += offsetAdd;
        }
        positions[static_cast<size_t>(i)] = p;
    }
    return positions;
}

} // namespace ORVANE::Utils
