/*
 * Checks lookups between layer names, layer numbers and bit masks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/LayerMask.h"

namespace Engine {
namespace {

TEST(LayerMaskTest, NamesAndMasksUseTheFixedLayerTable) {
    // A name sets bit 1 << layer: Water is layer 4 and UI layer 5, so 16 + 32 = 48.
    EXPECT_EQ(LayerMask::GetMask("UI", "Water"), 48);
    EXPECT_EQ(LayerMask::GetMask(std::string("Default")), 1);
    // An unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask("Nope"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("ui"), -1);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    LayerMask mask = LayerMask::GetMask("TransparentFX");
    EXPECT_EQ(mask.value, 2);
    EXPECT_EQ(static_cast<int>(mask), 2);
}

} // namespace
} // namespace Engine
