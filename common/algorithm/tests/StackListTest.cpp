/*
 * Checks that the stack pops the last value pushed first, and that an empty stack throws from Pop
 * but returns an empty optional from TryPop.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/algorithm/StackList.h"

using Tolvex::Common::Algorithm::StackList;

TEST(StackListTest, PopsInReverseOrder) {
    StackList<std::string> stack;
    EXPECT_TRUE(stack.Empty());
    stack.push_back("a");
    stack.push_back("b");
    EXPECT_FALSE(stack.Empty());
    EXPECT_EQ(stack.Pop(), "b");
    EXPECT_EQ(stack.TryPop(), "a");
    EXPECT_TRUE(stack.Empty());
}

TEST(StackListTest, EmptyStackPopFailsAndTryPopReportsNothing) {
    StackList<int> stack(4);
    EXPECT_THROW(stack.Pop(), std::out_of_range);
    EXPECT_EQ(stack.TryPop(), std::nullopt);
    // The last element of the source vector becomes the top of the stack.
    StackList<int> copied(std::vector<int>{1, 2, 3});
    EXPECT_EQ(copied.Count(), 3);
    EXPECT_EQ(copied.Pop(), 3);
}
