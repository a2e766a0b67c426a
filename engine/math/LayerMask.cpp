/*
 * Translates between layer names and indices by scanning one constant table, and builds bit masks
 * from the result.
 */
#include "engine/math/LayerMask.h"

#include <array>
#include <utility>

namespace Engine {
namespace {

// The index is stored with the name because the numbering has a gap at 3.
constexpr std::array<std::pair<int, std::string_view>, 5> kLayers = {{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
}};

} // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        int layer = NameToLayer(name);
        // -1 must not reach the shift. "Default" and "UI" together give 1 | 32 = 33.
        if (layer != -1) {
            mask |= 1 << layer;
        }
    }
    return mask;
}

// The match is exact, including case.
int LayerMask::NameToLayer(std::string_view layerName) {
    for (const auto& [layer, name] : kLayers) {
        if (name == layerName) {
            return layer;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const auto& [index, name] : kLayers) {
        if (index == layer) {
            return std::string(name);
        }
    }
    return {};
}

} // namespace Engine
