/*
 * Checks that MappedComparer maps both arguments, the left one first, and compares the results. It
 * also serves as the comparer of a sort.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/algorithm/MappedComparer.h"
#include "common/algorithm/ShellSort.h"

using Tolvex::Common::Algorithm::MappedComparer;
using Tolvex::Common::Algorithm::ShellSort;

TEST(MappedComparerTest, ComparesTheMappedValuesMappingXFirst) {
    // Records the arguments in call order, which the sign of the result alone would not reveal.
    std::vector<std::string> mapped;
    MappedComparer<std::string, int> byLength([](const int& a, const int& b) { return a - b; },
                                              [&mapped](const std::string& s) {
                                                  mapped.push_back(s);
                                                  return static_cast<int>(s.size());
                                              });
    EXPECT_LT(byLength.Compare("ab", "abc"), 0);
    EXPECT_EQ(mapped, (std::vector<std::string>{"ab", "abc"}));
    EXPECT_EQ(byLength.Compare("xy", "ab"), 0);
    EXPECT_GT(byLength("abcd", "a"), 0);

    std::vector<std::string> words{"ccc", "a", "bb"};
    // The words are ordered by length through operator(), not alphabetically.
    ShellSort::Hibbard(words, byLength);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "bb", "ccc"}));
}
