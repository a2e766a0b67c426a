/*
 * Pins down how a Variant stores each kind of value and what its accessors, comparisons and
 * conversions return for it. Numbers run through a table of cases read with HasF, while refused
 * casts mostly go through InvalidCastMessage, so that the exact text is checked as well as the
 * exception type. Conversions are tried along two routes: the calls that take a format provider,
 * such as ToByte and ToType, and the boxless To, reached directly or through BoxlessConvert. The
 * tests share no state and may run in any order.
 */
#include "common/data/Variant.h"

#include "common/algorithm/BoxlessConvert.h"
#include "common/utils/OverflowException.h"
#include "engine/core/Exceptions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

using namespace Tolvex::Common::Data;
using Tolvex::Common::Algorithm::BoxlessConvert;
using Tolvex::Common::Algorithm::Convertible;
using Tolvex::Common::Algorithm::TypeCode;

static_assert(Convertible<Variant>);
static_assert(Tolvex::Common::Algorithm::BoxlessConvertible<Variant>);

namespace {

::testing::AssertionResult HasF(const Variant& v, int32_t num, int32_t den) {
    // Compares the stored numerator and denominator without reducing them, so 6/4 and 3/2 count as
    // different here.
    const auto f = v.FractionSimple();
    if (f.Numerator() == num && f.Denominator() == den) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "f = " << f.Numerator() << "/" << f.Denominator();
}

// A type Variant has no kind of its own for, so it is held as an object. The defaulted equality
// compares both coordinates, which lets EqualityAndHash expect two separately stored points to
// match.
struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Runs f and returns the message of the InvalidCastException it throws. When f throws nothing, the
// marker text comes back and the caller's comparison fails readably; an exception of another type
// passes through and fails the test.
template <class F> std::string InvalidCastMessage(F&& f) {
    try {
        f();
    } catch (const Engine::InvalidCastException& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(VariantTest, NumbersCarryAFractionAndADouble) {
    struct Case {
        Variant v;
        int32_t num, den, rounded;
        bool truth;
    };
    // Floating-point input becomes a fraction in thousandths: 2.0007 gives 2001/1000 and 0.0007
    // gives 1/1000, but 0.0004 rounds to 0/1, and Bool is then false although the double is not
    // zero. Int rounds halves upwards, so 2.5 gives 3 and -2.5 gives -2. A FractionSimple keeps
    // its terms, so 6/4 stays 6/4.
    const Case cases[] = {
        {Variant(0.3f), 3, 10, 0, true},
        {Variant(2.5), 5, 2, 3, true},
        {Variant(-2.5), -5, 2, -2, true},
        {Variant(1.5f), 3, 2, 2, true},
        {Variant(0.0004), 0, 1, 0, false},
        {Variant(0.0007), 1, 1000, 0, true},
        {Variant(2.0007), 2001, 1000, 2, true},
        {Variant(true), 1, 1, 1, true},
        {Variant(false), 0, 1, 0, false},
        {Variant(7), 7, 1, 7, true},
        {Variant(Fraction(1, 1, 2)), 3, 2, 2, true},
        {Variant(FractionSimple(6, 4)), 6, 4, 2, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // The index goes into the failure text because the cases carry no names.
        EXPECT_TRUE(HasF(c.v, c.num, c.den)) << i;
        EXPECT_EQ(c.v.Int(), c.rounded) << i;
        EXPECT_EQ(c.v.Bool(), c.truth) << i;
    }
    EXPECT_EQ(Variant(Fraction(1, 1, 2)).Double(), 1.5);
    EXPECT_EQ(Variant(Fraction(1, 1, 2)).Fraction().ToString(), "1 1/2");
    // The whole part is split off without reducing the rest: 6/4 is 1 with 2/4 left over.
    EXPECT_EQ(Variant(FractionSimple(6, 4)).Fraction().ToString(), "1 2/4");
    EXPECT_EQ(Variant(0.3f).Float(), 0.3f);
    // Widening 0.3f does not give the double 0.3, so the expected value is the cast and not the
    // literal.
    EXPECT_EQ(Variant(0.3f).Double(), static_cast<double>(0.3f));
    // 1e12 is beyond the int32_t range of a numerator. The fraction is therefore invalid and Int
    // answers 0, while the double is kept in full.
    const Variant huge(1e12);
    EXPECT_FALSE(huge.FractionSimple().IsValid());
    EXPECT_EQ(huge.Int(), 0);
    EXPECT_EQ(huge.Double(), 1e12);
}

TEST(VariantTest, StringsObjectsAndNone) {
    const Variant s("12");
    EXPECT_EQ(s.Type(), VariantType::String);
    // Numeric reads do not parse text: even "12" gives 0 as an int and NaN as a double.
    EXPECT_EQ(s.Int(), 0);
    EXPECT_TRUE(std::isnan(s.Double()));
    EXPECT_TRUE(s.Bool());
    // Truth does not depend on the content of a string: an empty one is still true, unlike None.
    EXPECT_TRUE(Variant("").Bool());
    EXPECT_TRUE(Variant("").IsStringEmpty());
    EXPECT_TRUE(Variant(" \t\xE3\x80\x80").IsStringWhiteSpace());
    EXPECT_FALSE(Variant(" x ").IsStringWhiteSpace());
    EXPECT_FALSE(Variant::None().Bool());
    // A null C string, an empty any and a null shared_ptr all become None, not an empty string or
    // an object holding nothing.
    const char* missing = nullptr;
    EXPECT_TRUE(Variant(missing).IsNone());
    EXPECT_TRUE(Variant::FromObject(std::any()).IsNone());
    EXPECT_TRUE(Variant::FromObject(std::shared_ptr<int>()).IsNone());

    const Variant o = Variant::FromObject(std::string("x"));
    EXPECT_EQ(o.Type(), VariantType::Object);
    EXPECT_EQ(o.String(), nullptr);
    EXPECT_EQ(o.GetObject<std::string>(), "x");
    EXPECT_EQ(s.GetObject<std::string>(), ""); // a String variant is not an object
    EXPECT_EQ(*s.String(), "12");
    EXPECT_EQ(o.ToObject<std::string>(), "x");
    EXPECT_EQ(Variant(2.5).ToObject<double>(), 2.5);
    // Asking for a type other than the held one yields that type's default. The double is not
    // converted, or the result would be 2 or 3.
    EXPECT_EQ(Variant(2.5).ToObject<int>(), 0);
    EXPECT_FALSE(Variant::None().ToObject().has_value());
    EXPECT_EQ(Variant(Point{1, 2}).GetObject<Point>().y, 2);
}

TEST(VariantTest, KindPredicates) {
    EXPECT_TRUE(Variant(1).IsInteger());
    EXPECT_TRUE(Variant(1.0f).IsFloatPoint());
    EXPECT_TRUE(Variant(FractionSimple(1, 2)).IsFraction());
    EXPECT_TRUE(Variant(FractionSimple(1, 2)).IsNumeral());
    EXPECT_FALSE(Variant(true).IsNumeral());
    EXPECT_TRUE(Variant(true).IsNumeralOrBoolean());
    EXPECT_TRUE(Variant::FromObject(3).IsObject());
    EXPECT_TRUE(Variant().IsNothing());
}

TEST(VariantTest, EqualityAndHash) {
    // The kind takes part in equality, so an int and a double of the same value differ.
    EXPECT_NE(Variant(1), Variant(1.0));
    // Unlike plain floating-point comparison, a NaN variant equals another NaN of its kind.
    EXPECT_EQ(Variant(std::numeric_limits<float>::quiet_NaN()), Variant(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(Variant(std::nan("")), Variant(std::nan("")));
    EXPECT_EQ(Variant(FractionSimple(1, 2)), Variant(FractionSimple(2, 4)));
    // 1/2 and 2/4 compare equal, so their hashes must agree or hashed containers would keep both.
    EXPECT_EQ(Variant(FractionSimple(1, 2)).GetHashCode(), Variant(FractionSimple(2, 4)).GetHashCode());
    // A zero denominator behaves differently in the two fraction kinds: the simple fraction is
    // unequal even to itself, the mixed one equals itself.
    const Variant broken(FractionSimple(1, 0));
    EXPECT_NE(broken, broken);
    const Variant invalidMixed(Fraction(0, 1, 0));
    EXPECT_EQ(invalidMixed, invalidMixed);
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
    EXPECT_NE(Variant("a"), Variant("b"));
    EXPECT_EQ(Variant(0.0).GetHashCode(), Variant(-0.0).GetHashCode());
    EXPECT_EQ(Variant(true), Variant(true));
    EXPECT_EQ(Variant(), Variant::None());
    EXPECT_EQ(Variant::FromObject(Point{1, 2}), Variant::FromObject(Point{1, 2}));
    EXPECT_NE(Variant::FromObject(Point{1, 2}), Variant::FromObject(Point{1, 3}));
    EXPECT_NE(Variant::FromObject(1), Variant::FromObject(1.0));
    EXPECT_EQ(Variant(5).GetHashCode(false), 5);
    EXPECT_EQ(Variant(true).GetHashCode(false), 1);
    // The two int variants collapse into one; 1, 1.0 and "1" are of different kinds and stay
    // apart, leaving three.
    std::unordered_set<Variant> set{Variant(1), Variant(1), Variant(1.0), Variant("1")};
    EXPECT_EQ(set.size(), 3u);
}

TEST(VariantTest, HasValueOfType) {
    for (int t = 0; t <= 8; ++t) {
        EXPECT_TRUE(Variant::None().HasValueOfType(static_cast<VariantType>(t), false));
    }
    // The second argument decides whether a number counts as a String. It does not open the other
    // direction: text is no Int even with the flag set.
    EXPECT_FALSE(Variant("x").HasValueOfType(VariantType::Int, true));
    EXPECT_FALSE(Variant(1).HasValueOfType(VariantType::String, false));
    EXPECT_TRUE(Variant(1).HasValueOfType(VariantType::String, true));
    EXPECT_TRUE(Variant(true).HasValueOfType(VariantType::Double, false));
    EXPECT_TRUE(Variant("x").HasValueOfType(VariantType::Bool, false));
    EXPECT_FALSE(Variant(1).HasValueOfType(VariantType::None, true));
    EXPECT_FALSE(Variant(1).HasValueOfType(static_cast<VariantType>(42), true));
}

TEST(VariantTest, StandardConversions) {
    EXPECT_EQ(Variant(Fraction(1, 1, 2)).GetTypeCode(), TypeCode::Object);
    EXPECT_EQ(Variant().GetTypeCode(), TypeCode::Empty);
    EXPECT_EQ(Variant(2.5).GetTypeCode(), TypeCode::Double);
    EXPECT_EQ(Variant("a").GetTypeCode(), TypeCode::String);
    EXPECT_EQ(InvalidCastMessage([] { Variant("a").ToChar(nullptr); }),
              "Variant: Conversion to char is undefined. Try a string or manually convert the charcode to a numeric "
              "type.");
    EXPECT_EQ(InvalidCastMessage([] { Variant(1).ToDateTime(nullptr); }),
              "Variant: Conversion to DateTime is undefined. Try a string or a numeric timecode; choose wisely.");
    // Narrowing wraps instead of throwing: 300 - 256 = 44.
    EXPECT_EQ(Variant(300).ToByte(nullptr), 44);
    EXPECT_EQ(Variant(-1).ToUInt64(nullptr), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(Variant(-1).ToUInt32(nullptr), 0xFFFFFFFFu);
    // The Decimal is built from its low word 25 and scale 1, that is 25 / 10 = 2.5.
    EXPECT_TRUE(Variant(2.5).ToDecimal(nullptr) == Decimal(25, 0, 0, false, 1));
    // Text reads as NaN, which a decimal cannot represent, hence an overflow and not an invalid
    // cast.
    EXPECT_THROW(Variant("x").ToDecimal(nullptr), Tolvex::Common::Utils::OverflowException);
    EXPECT_EQ(std::any_cast<Fraction>(Variant(2.5).ToType(typeid(Fraction), nullptr)).ToString(), "2 1/2");
    // An object variant hands the request on to what it holds, so the string "41" is parsed. A
    // Variant holding an int refuses the same target type.
    EXPECT_EQ(std::any_cast<int32_t>(Variant::FromObject(std::string("41")).ToType(typeid(int32_t), nullptr)), 41);
    EXPECT_EQ(InvalidCastMessage([] { Variant(1).ToType(typeid(int32_t), nullptr); }),
              "Variant: Conversion to type int is undefined.");
    EXPECT_EQ(InvalidCastMessage([] { Variant::FromObject(Point{}).ToType(typeid(int32_t), nullptr); }),
              "Object must implement IConvertible.");
}

TEST(VariantTest, BoxlessConversions) {
    const Variant v(Fraction(1, 1, 2));
    EXPECT_EQ(v.To<Fraction>().ToString(), "1 1/2");
    // The mixed number folds into one fraction: (1 * 2 + 1) / 2 = 3/2.
    EXPECT_EQ(v.To<FractionSimple>().ToString(), "3/2");
    EXPECT_EQ(v.To<Variant>(), v);
    EXPECT_EQ((BoxlessConvert::To<Fraction>::FromBoxlessConvertible(v)).ToString(), "1 1/2");
    // Asked directly, the boxless route refuses int32_t; the same target works through From below.
    EXPECT_EQ(InvalidCastMessage([&] { v.To<int32_t>(); }), "Variant: Boxless conversion to type int is undefined.");
    // Through From, the table serves the table types and the boxless conversion the rest.
    EXPECT_EQ(BoxlessConvert::To<int32_t>::From(Variant(2.5)), 3);
    EXPECT_EQ(BoxlessConvert::To<std::string>::From(Variant(2.5)), "2.5");
    EXPECT_EQ(BoxlessConvert::To<double>::From(Variant(FractionSimple(1, 4))), 0.25);
    EXPECT_EQ(BoxlessConvert::To<FractionSimple>::From(Variant(7)).ToString(), "7/1");
    EXPECT_THROW(BoxlessConvert::To<char16_t>::From(Variant("a")), Engine::InvalidCastException);
}

TEST(VariantTest, Text) {
    EXPECT_EQ(Variant().ToString(), "<None Variant>");
    EXPECT_EQ(Variant(true).ToString(), "True");
    EXPECT_EQ(Variant(42).ToString(), "42");
    EXPECT_EQ(Variant(42).ToString("D5", nullptr), "00042");
    EXPECT_EQ(Variant(255).ToString("X", nullptr), "FF");
    EXPECT_EQ(Variant(0.3f).ToString(), "0.3");
    EXPECT_EQ(Variant(2.5).ToString("F2", nullptr), "2.50");
    Tolvex::Common::Utils::FormatProvider comma;
    comma.decimalSeparator = ",";
    EXPECT_EQ(Variant(2.5).ToString(&comma), "2,5");
    // Numeric formats do not apply to fractions or text: "F2" leaves both as they are.
    EXPECT_EQ(Variant(Fraction(2, 1, 6)).ToString("F2", nullptr), "2 1/6");
    EXPECT_EQ(Variant(FractionSimple(1, 0)).ToString(), "Invalid");
    EXPECT_EQ(Variant("text").ToString("F2", nullptr), "text");
    // The provider reaches the held double, so an object variant prints the same comma as a Double
    // variant.
    EXPECT_EQ(Variant::FromObject(2.5).ToString(&comma), "2,5");
    EXPECT_EQ(Variant::FromObject(Fraction(0, 1, 2)).ToString(), "0 1/2");
    EXPECT_EQ(Variant(2.5).ToString("0.00", nullptr), "2.50");
    // Hexadecimal is for integers: 255 gives "FF" above, while a double is rejected.
    EXPECT_THROW(Variant(2.5).ToString("X", nullptr), Engine::FormatException);
}
