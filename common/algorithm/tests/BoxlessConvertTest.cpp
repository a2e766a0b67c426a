/*
 * Pins down which route a BoxlessConvert conversion takes and what it yields: identity, the
 * conversion table, the source's own conversion, or a default value when nothing applies. Failures
 * are told apart by exception type, and for invalid casts by the exact message. CastTo, a checked
 * numeric cast, is covered at the end.
 */
#include "common/algorithm/BoxlessConvert.h"

#include "common/utils/OverflowException.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Tolvex::Common::Algorithm;
using Tolvex::Common::Data::DateTime;
using Tolvex::Common::Data::Decimal;
using Tolvex::Common::Utils::OverflowException;

namespace {

// The underlying types matter: int16_t and uint8_t set the limits that the overflow checks on
// enumerations run into.
enum class Color : int16_t { Red = 1, Green = 2 };
enum class Shade : uint8_t { Dark = 1 };

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

// Converts itself only to int, by doubling.
struct Doubler : IBoxlessConvertible {
    int value = 0;
    template <class R> R ToType(const Tolvex::Common::Utils::FormatProvider*) const {
        if constexpr (std::same_as<R, int>) {
            return value * 2;
        } else {
            throw Engine::InvalidCastException("Doubler: no");
        }
    }
};

// Returns the message instead of using EXPECT_THROW, so that tests can compare its exact text.
// Other exception types pass through and fail the test; a call that does not throw gives \"(no
// error)\", which matches no expected message.
template <class F> std::string InvalidCastMessage(F&& f) {
    try {
        f();
    } catch (const Engine::InvalidCastException& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(BoxlessConvertTest, IdentityCasterIgnoresTheProvider) {
    Tolvex::Common::Utils::FormatProvider provider;
    EXPECT_EQ(BoxlessConvert::To<int32_t>::From(int32_t{5}, &provider), 5);
    EXPECT_EQ(BoxlessConvert::To<std::string>::FromIdentity(std::string("x")), "x");
    // FromIdentity does not convert: with differing source and result types it yields the default
    // value, hence 0 and not 5.
    EXPECT_EQ(BoxlessConvert::To<int64_t>::FromIdentity(int32_t{5}), 0);
    Derived* none = nullptr;
    EXPECT_EQ((BoxlessConvert::Identity<Derived*, Derived*>(none)), nullptr);
}

TEST(BoxlessConvertTest, IdentityOfDifferentTypesIsAnInvalidCast) {
    Derived d;
    // Derived* would convert implicitly to Base*, yet identity demands the very same type, so even
    // this upcast is refused.
    EXPECT_EQ(InvalidCastMessage([&] { BoxlessConvert::Identity<Derived*, Base*>(&d); }),
              "BoxlessConvert: Invalid identity cast from TSource to TResult, they are not the same type.");
}

TEST(BoxlessConvertTest, UnresolvedPairsGiveTheDefaultValue) {
    // From gives a default value for a pair it cannot resolve and CasterOf gives null, whereas
    // ChangeType in the next test throws for such a pair.
    EXPECT_EQ(BoxlessConvert::To<int>::From(std::vector<int>{1}), 0);
    EXPECT_EQ(BoxlessConvert::To<std::shared_ptr<int>>::From(3.5), nullptr);
    EXPECT_EQ((BoxlessConvert::CasterOf<std::vector<int>, int>()), nullptr);
}

TEST(BoxlessConvertTest, ChangeTypeOutsideTheTableIsAnInvalidCast) {
    EXPECT_EQ(InvalidCastMessage([] { BoxlessConvert::ChangeType<int, std::vector<int>>(5, nullptr); }),
              "BoxlessConvert: Cast from TSource to TResult undefined in IConvertible or IBoxlessConvertible.");
    EXPECT_EQ((BoxlessConvert::ChangeType<int, double>(5, nullptr)), 5.0);
}

TEST(BoxlessConvertTest, PairsWithoutAMatrixEntryUseTheSourcesOwnConversion) {
    EXPECT_EQ(InvalidCastMessage([] { BoxlessConvert::To<double>::From(u'A'); }),
              "Invalid cast from 'Char' to 'Double'.");
    EXPECT_EQ(InvalidCastMessage([] { BoxlessConvert::To<char16_t>::From(true); }),
              "Invalid cast from 'Boolean' to 'Char'.");
    EXPECT_EQ(InvalidCastMessage([] { BoxlessConvert::To<DateTime>::From(7); }),
              "Invalid cast from 'Int32' to 'DateTime'.");
    EXPECT_EQ(BoxlessConvert::To<std::string>::From(7), "7");
    EXPECT_EQ(BoxlessConvert::To<std::string>::From(1.5), "1.5");
    EXPECT_EQ(BoxlessConvert::To<std::string>::From(true), "True");
    EXPECT_EQ(BoxlessConvert::To<std::string>::From(u'\u00e9'), "\xC3\xA9");
    // The arguments give the digits 150, a negative sign and a scale of 2, so the value is -1.50;
    // the trailing zero must survive formatting.
    EXPECT_EQ(BoxlessConvert::To<std::string>::From(Decimal(150, 0, 0, true, 2)), "-1.50");
}

TEST(BoxlessConvertTest, StringReachesEveryTableType) {
    using To = std::string;
    EXPECT_EQ(BoxlessConvert::To<int32_t>::From(To(" -42 ")), -42);
    EXPECT_EQ(BoxlessConvert::To<double>::From(To("1.5e3")), 1500.0);
    EXPECT_EQ(BoxlessConvert::To<bool>::From(To("true")), true);
    EXPECT_EQ(BoxlessConvert::To<char16_t>::From(To("\xC3\xA9")), u'\u00e9');
    // The expected value is 125 with scale 1, that is 12.5, so this equality must hold by value
    // although the text has two decimals.
    EXPECT_TRUE(BoxlessConvert::To<Decimal>::From(To("12.50")) == Decimal(125, 0, 0, false, 1));
    // Ticks are 100 ns units counted from year 1. The Unix epoch is 621355968000000000, and one
    // second adds 10000000.
    EXPECT_EQ(BoxlessConvert::To<DateTime>::From(To("1970-01-01T00:00:01")).Ticks(), 621355968010000000);
    EXPECT_EQ(BoxlessConvert::To<std::string>::From(To("same")), "same");
    Tolvex::Common::Utils::FormatProvider comma;
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    // With the separators swapped, the dot groups digits and the comma starts the fraction, so the
    // text reads as 1234.5.
    EXPECT_EQ(BoxlessConvert::To<double>::From(To("1.234,5"), &comma), 1234.5);
    // Text that is no number is a format error, while a well-formed number outside the target's
    // range, such as 256 for a maximum of 255, is an overflow.
    EXPECT_THROW(BoxlessConvert::To<int32_t>::From(To("12x")), Engine::FormatException);
    EXPECT_THROW(BoxlessConvert::To<uint8_t>::From(To("256")), OverflowException);
    EXPECT_THROW(BoxlessConvert::To<char16_t>::From(To("ab")), Engine::FormatException);
    EXPECT_THROW(BoxlessConvert::To<bool>::From(To("yes")), Engine::FormatException);
}

TEST(BoxlessConvertTest, EnumerationsConvertThroughTheirIntegers) {
    EXPECT_EQ(BoxlessConvert::To<int64_t>::From(Color::Green), 2);
    EXPECT_EQ(BoxlessConvert::To<Color>::From(int64_t{2}), Color::Green);
    // The integer is checked against the enumeration's underlying type: 40000 is above the int16_t
    // maximum of 32767, and -1 is below the uint8_t minimum of 0. A value need not match a named
    // enumerator to be in range.
    EXPECT_THROW(BoxlessConvert::To<Color>::From(int64_t{40000}), OverflowException);
    EXPECT_THROW(BoxlessConvert::To<Shade>::From(-1), OverflowException);
    EXPECT_EQ(BoxlessConvert::To<Shade>::From(Color::Red), Shade{}); // enumeration to enumeration: nothing
    EXPECT_EQ(BoxlessConvert::To<double>::From(Color::Green), 2.0);  // the table
    EXPECT_EQ(BoxlessConvert::To<std::string>::From(Color::Green), "2");
}

TEST(BoxlessConvertTest, BoxlessSourcesConvertThemselves) {
    Doubler d;
    d.value = 21;
    // 42 rather than 21 proves that the value went through Doubler::ToType.
    EXPECT_EQ(BoxlessConvert::To<int>::FromBoxlessConvertible(d), 42);
    EXPECT_EQ(BoxlessConvert::To<Doubler>::FromBoxlessConvertible(d).value, 21); // identity, no ToType
    EXPECT_THROW(BoxlessConvert::To<double>::FromBoxlessConvertible(d), Engine::InvalidCastException);
}

// Six threads make their conversions at the same time, so any set-up done on first use is
// exercised under contention.
TEST(BoxlessConvertTest, ConcurrentFirstUseConvertsAlike) {
    std::vector<std::thread> threads;
    // Each thread adds to its own element, so the sums need no lock.
    std::vector<int64_t> sums(6, 0);
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&sums, t] {
            for (int i = 0; i < 1000; ++i) {
                sums[t] += BoxlessConvert::To<int64_t>::From(static_cast<uint16_t>(i));
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (int64_t s : sums) {
        // 0 + 1 + ... + 999 = 999 * 1000 / 2 = 499500.
        EXPECT_EQ(s, 499500);
    }
}

TEST(CastToTest, ChecksOverflow) {
    EXPECT_EQ(CastTo<int8_t>::From(100), 100);
    EXPECT_THROW(CastTo<int8_t>::From(200), OverflowException);
    // The fraction is cut off towards zero, giving -2 and not -3. The range check still applies to
    // floating-point sources: 3e9 exceeds 2147483647, and NaN has no integer value, so both
    // overflow.
    EXPECT_EQ(CastTo<int32_t>::From(-2.9), -2);
    EXPECT_THROW(CastTo<int32_t>::From(3e9), OverflowException);
    EXPECT_THROW(CastTo<int32_t>::From(std::nan("")), OverflowException);
    EXPECT_EQ(CastTo<double>::From(3), 3.0);
}
