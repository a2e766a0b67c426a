/*
 * Checks hex parsing, colour arithmetic and conversion to and from 8-bit channels.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace Engine {
namespace {

TEST(ColorTest, FromHexParsesSixAndEightDigits) {
    auto orange = Color::FromHex("#FF8000");
    ASSERT_TRUE(orange.has_value());
    EXPECT_TRUE(*orange == Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    auto lower = Color::FromHex("#ff8000");
    ASSERT_TRUE(lower.has_value());
    EXPECT_TRUE(*lower == *orange);
    auto translucent = Color::FromHex("#00000080");
    ASSERT_TRUE(translucent.has_value());
    EXPECT_FLOAT_EQ(translucent->a, 128.0f / 255.0f);
    // A missing #, a wrong digit count or a non-hex digit yields an empty result, not an exception
    // or a partial colour.
    for (const char* bad : {"FF8000", "#FF80", "#GG0000", "", "#", "#FF8000F", "#FF8000FF00"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
    }
}

TEST(ColorTest, OperatorsAndLerp) {
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3.0f) == Color::white());
    // Alpha adds like the other channels and is not clamped: 1 + 1 = 2.
    EXPECT_TRUE(Color::red() + Color::green() == Color(1, 1, 0, 2));
    EXPECT_TRUE(Color::white() * Color(0.5f, 0.25f, 1, 0) == Color(0.5f, 0.25f, 1, 0));
    EXPECT_TRUE(Color::white() * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(Color(1, 1, 1) == Color::white());
    EXPECT_TRUE(Color() == Color::clear());
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1.0000001f) == Color::gray());
}

TEST(ColorTest, ConvertsToAndFromColor32) {
    // Out-of-range channels end up at 0 or 255, and 0.5 * 255 = 127.5 rounds up to 128.
    Color32 c32 = Color(1.0f, 0.5f, -1.0f, 2.0f);
    EXPECT_EQ(c32, Color32(255, 128, 0, 255));
    Color back = Color32(255, 0, 51, 255);
    EXPECT_TRUE(back == Color(1.0f, 0.0f, 0.2f, 1.0f));
    // Lerp drops the fraction instead: alpha 127.5 becomes 127.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f), Color32(100, 50, 25, 127));
}

} // namespace
} // namespace Engine
