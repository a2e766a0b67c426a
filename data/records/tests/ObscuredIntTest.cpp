/*
 * Checks that an ObscuredInt acts like the int it holds while its stored bits change on every
 * write. The tests cover the default state, the keys, comparison, arithmetic at the edges of the
 * int range and JSON in both directions. Keys are random, so the tests assert ranges and
 * relations, never a particular key.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <unordered_set>

#include "common/utils/OverflowException.h"
#include "data/records/ObscuredInt.h"
#include "data/records/ObscuredRandom.h"
#include "engine/core/Exceptions.h"

using ORVANE::Data::CustomTypes::ObscuredInt;
using ORVANE::Data::CustomTypes::ObscuredRandom;

TEST(ObscuredIntTest, DefaultReadsZeroPrintsZeroAndWritesZero) {
    const ObscuredInt value;
    EXPECT_EQ(value.Value(), 0);
    EXPECT_EQ(value.ObscuredBits(), 0);
    EXPECT_EQ(value.KeyBits(), 0);
    EXPECT_EQ(value.ToString(), "0");
    EXPECT_EQ(nlohmann::json(value).dump(), "0");
}

TEST(ObscuredIntTest, EveryWriteDrawsANewKeyButKeepsTheValue) {
    ObscuredInt value(1234);
    std::unordered_set<int> keys;
    for (int i = 0; i < 50; ++i) {
        value = 1234;
        EXPECT_EQ(value.Value(), 1234);
        EXPECT_EQ(value.ObscuredBits() ^ value.KeyBits(), 1234);
        keys.insert(value.KeyBits());
    }
    // Random keys may repeat, so the test asks for more than 40 different ones out of 50 rather
    // than all 50.
    EXPECT_GT(keys.size(), 40u);
    const ObscuredInt copy = value;
    EXPECT_EQ(copy.KeyBits(), value.KeyBits()); // a copy keeps the pattern until written
}

TEST(ObscuredIntTest, KeysNeverTakeTheEndsOfTheIntRange) {
    // A sample can hardly hit the two excluded ends by chance, so the first pair of checks proves
    // little; NextSingle has just 16 possible values, so a wrong bound there would almost surely
    // show.
    for (int i = 0; i < 20000; ++i) {
        const int key = ObscuredRandom::NextInteger();
        ASSERT_NE(key, INT_MIN);
        ASSERT_NE(key, INT_MAX);
        const int single = ObscuredRandom::NextSingle();
        ASSERT_GE(single, -8);
        ASSERT_LE(single, 7);
    }
}

TEST(ObscuredIntTest, ComparesAndEqualsAsThePlainValue) {
    const ObscuredInt five(5);
    EXPECT_TRUE(five == 5);
    // No operator takes the int on the left; C++20 derives this form by swapping the operands.
    EXPECT_TRUE(5 == five);
    EXPECT_TRUE(five == ObscuredInt(5));
    EXPECT_TRUE(five != 6);
    EXPECT_TRUE(five < 6 && five <= 5 && five > 4 && five >= 5);
    EXPECT_TRUE(ObscuredInt(-1) < five);
    EXPECT_TRUE(five.Equals(ObscuredInt(5)));
    EXPECT_TRUE(five.Equals(5));
    // Equals goes by type before value: the argument is a 64-bit integer, so an equal number is
    // still not equal here.
    EXPECT_FALSE(five.Equals(std::int64_t{5}));
    EXPECT_FALSE(five.Equals(5.0));
    EXPECT_EQ(five.GetHashCode(), 5);
    EXPECT_EQ(std::hash<ObscuredInt>{}(five), std::hash<int>{}(5));
    EXPECT_EQ(ObscuredInt(-42).ToString(), "-42");
}

TEST(ObscuredIntTest, OperatorEdgeTableWrapsAndNeverFails) {
    struct Case {
        const char* name;
        int got;
        int expected;
    };
    // Each result converts back to a plain int as the table is built. Division cuts toward zero
    // and the remainder takes the dividend's sign, so -7 gives -3 and -1, and -3 * 2 - 1 is -7
    // again. MAX * 2 is 4294967294, which wraps to -2.
    const Case cases[] = {
        {"7 / 0", ObscuredInt(7) / 0, 0},
        {"7 % 0", ObscuredInt(7) % 0, 7},
        {"-7 / 2", ObscuredInt(-7) / 2, -3},
        {"-7 % 2", ObscuredInt(-7) % 2, -1},
        {"MIN / -1", ObscuredInt(INT_MIN) / -1, INT_MIN},
        {"MIN % -1", ObscuredInt(INT_MIN) % -1, 0},
        {"MAX + 1", ObscuredInt(INT_MAX) + 1, INT_MIN},
        {"MIN - 1", ObscuredInt(INT_MIN) - 1, INT_MAX},
        {"MAX * 2", ObscuredInt(INT_MAX) * 2, -2},
        {"MIN * -1", ObscuredInt(INT_MIN) * -1, INT_MIN},
        {"3 - O(5)", 3 - ObscuredInt(5), -2},
        {"20 / O(6)", 20 / ObscuredInt(6), 3},
        {"O(20) % O(6)", ObscuredInt(20) % ObscuredInt(6), 2},
        {"O(4) * O(-3)", ObscuredInt(4) * ObscuredInt(-3), -12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
    }

    ObscuredInt counter(INT_MAX);
    ++counter;
    EXPECT_EQ(counter, INT_MIN);
    // Steps back over the same edge, from the smallest int to the largest, this time through the
    // postfix operator.
    counter--;
    EXPECT_EQ(counter, INT_MAX);
    const ObscuredInt a(10);
    const ObscuredInt sum = a + 5;
    EXPECT_EQ(a, 10); // operands are not changed
    EXPECT_EQ(sum, 15);
}

TEST(ObscuredIntTest, JsonRoundTripAndReadErrors) {
    nlohmann::json doc = {{"field", ObscuredInt(-3)}};
    EXPECT_EQ(doc.dump(), "{\"field\":-3}");
    // Going through text makes the parser choose the token type, as it would for stored JSON.
    const auto back = nlohmann::json::parse(doc.dump()).at("field").get<ObscuredInt>();
    EXPECT_EQ(back, -3);
    EXPECT_EQ(nlohmann::json(nullptr).get<ObscuredInt>(), 0);
    EXPECT_EQ(nlohmann::json::parse("2147483647").get<ObscuredInt>(), INT_MAX);
    EXPECT_EQ(nlohmann::json::parse("-2147483648").get<ObscuredInt>(), INT_MIN);
    // A tie goes to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(nlohmann::json::parse("2.5").get<ObscuredInt>(), 2);
    EXPECT_EQ(nlohmann::json::parse("\" 12 \"").get<ObscuredInt>(), 12);
    // This is 2 to the power 32, whose low 32 bits are all 0: a bare narrowing cast would quietly
    // give 0 instead of throwing. The next case is just one above the largest int.
    EXPECT_THROW(nlohmann::json::parse("4294967296").get<ObscuredInt>(), Tolvex::Common::Utils::OverflowException);
    EXPECT_THROW(nlohmann::json::parse("2147483648").get<ObscuredInt>(), Tolvex::Common::Utils::OverflowException);
    EXPECT_THROW(nlohmann::json::parse("\"twelve\"").get<ObscuredInt>(), Engine::FormatException);
    EXPECT_THROW(nlohmann::json::parse("[1]").get<ObscuredInt>(), Engine::InvalidCastException);
    const nlohmann::ordered_json ordered = ObscuredInt(12);
    EXPECT_EQ(ordered.dump(), "12");
}
