/*
 * Pins down the positions of a row of items in which one chosen item is given extra room, and the
 * answers to bad arguments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "services/utils/UIUtility.h"

using ORVANE::Utils::UIUtility;
using Floats = std::vector<float>;

TEST(UIUtilityTest, GroupPositionsAddTheGapAroundTheChosenItem) {
    // Item i sits at i * -130, and items after the chosen one also move by the gap: 2 * -130 - 30
    // = -290. The chosen item takes none, half or all of the gap: -130, -145 or -160.
    EXPECT_EQ(UIUtility::GroupPosOnTop(1, 3, -130, -30), (Floats{0, -130, -290}));
    EXPECT_EQ(UIUtility::GroupPosOnMid(1, 3, -130, -30), (Floats{0, -145, -290}));
    EXPECT_EQ(UIUtility::GroupPosOnBottom(1, 3, -130, -30), (Floats{0, -160, -290}));
    EXPECT_EQ(UIUtility::GroupPosOnMid(0, 3, 10, 4), (Floats{2, 14, 24}));
    EXPECT_EQ(UIUtility::GetPositionsByGroup(0, 3, 10, 4), (Floats{0, 14, 24}));
    EXPECT_EQ(UIUtility::GetPositionsByGroup(2, 3, 10, 4), (Floats{0, 10, 22}));
    EXPECT_TRUE(UIUtility::GetPositionsByGroup(0, 0, 10, 4).empty());
}

TEST(UIUtilityTest, BadParametersLogAndGiveZeros) {
    Engine::LogCapture log;
    // Index 3 is past the last of three items, and the pivot 1.5 below is above 1. Both still give
    // one zero per item.
    EXPECT_EQ(UIUtility::GroupPosWithPivot(3, 3, 10, 5, 0), (Floats{0, 0, 0}));
    EXPECT_EQ(UIUtility::GroupPosWithPivot(0, 2, 10, 5, 1.5f), (Floats{0, 0}));
    EXPECT_EQ(log.Messages(Engine::LogType::Error),
              (std::vector<std::string>{"UIUtility.GroupPosWithPivot() : Params Error",
                                        "UIUtility.GroupPosWithPivot() : Params Error"}));
    // A negative count cannot size a result, so it throws instead of logging.
    EXPECT_THROW(UIUtility::GroupPosOnMid(0, -1, 10, 5), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(UIUtility::GetPositionsByGroup(0, -1, 10, 5), Engine::ArgumentOutOfRangeException);
}
