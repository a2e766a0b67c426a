#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// A set of layers as a bit mask. The layer names are a small fixed table: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI".
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int value) : value(value) {}
    constexpr operator int() const { return value; }

    // The mask with the bit of each named layer set; unknown names are ignored.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names> static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }
    // The layer index of a name, or -1 when there is no such layer.
    static int NameToLayer(std::string_view layerName);
    // The name of a layer, or "" when the layer has no name.
    static std::string LayerToName(int layer);
};

} // namespace Engine
