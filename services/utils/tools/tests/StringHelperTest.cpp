/*
 * Runs tables of texts through the splitting and replacing helpers. The list form of FastSplit
 * returns as many pieces as it finds, the form with a length returns exactly that many slots, and
 * FastSplitTo writes into slots the caller owns. They treat blank pieces differently when
 * ignoreSpace is set: the list form drops them, while the slot forms still use up a slot for them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "services/utils/tools/StringHelper.h"

using ORVANE::Utils::Tools::StringHelper;
using Pieces = std::vector<std::string>;

namespace {

struct ListCase {
    const char* text;
    const char* separator;
    bool ignoreSpace;
    Pieces expected;
};

const ListCase kListCases[] = {
    {"a,,b", ",", true, {"a", "b"}},
    {"a,,b", ",", false, {"a", "", "b"}},
    {"a,b,", ",", true, {"a", "b", ""}},         // the last piece is never dropped
    {"a, \t,b", ",", true, {"a", "b"}},          // white-space-only pieces count as blank
    {"a,\xE3\x80\x80,b", ",", true, {"a", "b"}}, // so does the ideographic space
    {"", ",", false, {""}},
    {"abc", ",", false, {"abc"}},
    {"a<>b<>c", "<>", false, {"a", "b", "c"}},
    {"a<b>c", "<>", false, {"a<b>c"}},
    {"x y  z", " ", false, {"x", "y", "", "z"}},
};

struct FixedCase {
    const char* text;
    int length;
    bool ignoreSpace;
    Pieces expected;
};

// Missing pieces are padded with empty strings and surplus ones are cut off. A length of zero or
// below gives an empty list, not an error.
const FixedCase kFixedCases[] = {
    {"one two three", 2, false, {"one", "two"}},
    {"one", 2, false, {"one", ""}},
    {" x", 2, true, {"", "x"}},
    {" x", 2, false, {"", "x"}},
    {"a b", 4, false, {"a", "b", "", ""}},
    {"a b ", 2, false, {"a", "b"}},
    {"a ", 2, false, {"a", ""}},
    {"a  ", 3, true, {"a", "", ""}},
    {"", 1, false, {""}},
    {"a b", 0, false, {}},
    {"a b", -3, false, {}},
};

} // namespace

TEST(StringHelperTest, ListSplitGivesThePiecesInOrder) {
    for (const auto& c : kListCases) {
        EXPECT_EQ(StringHelper::FastSplit(c.text, c.separator, c.ignoreSpace), c.expected) << "text: " << c.text;
    }
}

TEST(StringHelperTest, FixedCountSplitFillsExactlyTheSlots) {
    for (const auto& c : kFixedCases) {
        EXPECT_EQ(StringHelper::FastSplit(c.text, " ", c.length, c.ignoreSpace), c.expected)
            << "text: '" << c.text << "' length " << c.length;
    }
}

TEST(StringHelperTest, SplitToNeitherClearsNorPadsAndCountsSeparatedPieces) {
    std::array<std::string, 3> slots{"old0", "old1", "old2"};
    // The result counts pieces that a separator ended, so it is 1 here although two slots are
    // written: b runs to the end of the text and is not counted.
    EXPECT_EQ(StringHelper::FastSplitTo("a b", " ", slots, false), 1);
    EXPECT_EQ(slots, (std::array<std::string, 3>{"a", "b", "old2"}));

    slots = {"old0", "old1", "old2"};
    EXPECT_EQ(StringHelper::FastSplitTo("a b c d", " ", slots, false), 3);
    EXPECT_EQ(slots, (std::array<std::string, 3>{"a", "b", "c"}));

    slots = {"old0", "old1", "old2"};
    // The two blank pieces before b are skipped but still counted, so slots 0 and 1 keep their old
    // text and b lands in slot 2.
    EXPECT_EQ(StringHelper::FastSplitTo("  b", " ", slots, true), 2);
    EXPECT_EQ(slots, (std::array<std::string, 3>{"old0", "old1", "b"}));

    std::array<std::string, 0> none{};
    EXPECT_EQ(StringHelper::FastSplitTo("a b", " ", none, false), 0);
}

TEST(StringHelperTest, ReplaceAndItsReverse) {
    EXPECT_EQ(StringHelper::FastReplace("a b", " ", "#space#"), "a#space#b");
    // FastReplaceD takes its arguments in the same order as FastReplace and turns the third back
    // into the second.
    EXPECT_EQ(StringHelper::FastReplaceD("a#space#b", " ", "#space#"), "a b");
    EXPECT_EQ(StringHelper::FastReplace(" lead  and trail ", " ", "_"), "_lead__and_trail_");
    // The search text is two characters, a backslash and an n, and the replacement is one real
    // line break.
    EXPECT_EQ(StringHelper::FastReplace("line\\nnext", "\\n", "\n"), "line\nnext");
    EXPECT_EQ(StringHelper::FastReplace("", "x", "y"), "");
    const std::string text = "Got {0} items, {0}!";
    // The round trip holds because the text has no <> of its own, which the reverse would also
    // turn into {0}.
    EXPECT_EQ(StringHelper::FastReplaceD(StringHelper::FastReplace(text, "{0}", "<>"), "{0}", "<>"), text);
}

TEST(StringHelperTest, EmptySeparatorIsRejected) {
    EXPECT_THROW(StringHelper::FastSplit("abc", "", false), Engine::ArgumentException);
    EXPECT_THROW(StringHelper::FastSplit("abc", "", 2, false), Engine::ArgumentException);
    EXPECT_THROW(StringHelper::FastReplace("abc", "", "x"), Engine::ArgumentException);
}
