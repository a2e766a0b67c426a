/*
 * Checks TryCompareTo on int, std::string and double: equal values return false, and the output
 * argument takes the sign of the comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/utils/CompareUtil.h"

using Tolvex::Common::Utils::CompareUtil;

TEST(CompareUtilTest, TryCompareToReportsWhetherTheComparisonIsDecisive) {
    // Starts at a value that no check expects, so the 0 below must come from the call.
    int result = 99;
    EXPECT_FALSE(CompareUtil::TryCompareTo(3, 3, result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(CompareUtil::TryCompareTo(2, 3, result));
    EXPECT_LT(result, 0);
    EXPECT_TRUE(CompareUtil::TryCompareTo(std::string("b"), std::string("a"), result));
    EXPECT_GT(result, 0);
    EXPECT_TRUE(CompareUtil::TryCompareTo(0.5, 0.25, result));
    EXPECT_GT(result, 0);
}
