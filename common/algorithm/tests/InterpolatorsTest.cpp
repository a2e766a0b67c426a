/*
 * Tests the preset easing curves and the self-check that compares a curve with its own slope and
 * antiderivative. One table of presets drives the tests for end points, area and slope. Two
 * deliberately inconsistent interpolators then show that CheckInterpolator notices a mismatch. It
 * reports through the error log instead of throwing, so those tests open a LogCapture before the
 * check and read the messages afterwards.
 */
#include "common/algorithm/Interpolators.h"

#include "engine/core/Debug.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

using Tolvex::Common::Algorithm::IInterpolator;
using Tolvex::Common::Algorithm::Interpolators;

namespace {

// The area is the integral of Map from 0 to 1. Presets that jump are marked as not smooth, because
// a difference quotient across the jump says nothing about the slope.
struct Preset {
    const char* name;
    const IInterpolator& interpolator;
    double area;
    bool smooth;
};

// The areas can be worked out by hand: k * k encloses 1/3 and its mirrored form 1 - 1/3 = 2/3. A
// step that waits until k = 1 encloses 0, and one that jumps right after 0 encloses 1.
const Preset kPresets[] = {
    {"linear", Interpolators::linear, 0.5, true},
    {"holdAndChange", Interpolators::holdAndChange, 0, false},
    {"changeAndHold", Interpolators::changeAndHold, 1, false},
    {"easeInQuad", Interpolators::easeInQuad, 1.0 / 3, true},
    {"easeOutQuad", Interpolators::easeOutQuad, 2.0 / 3, true},
    {"easeInOutQuad", Interpolators::easeInOutQuad, 0.5, true},
    {"easeInSine", Interpolators::easeInSine, 1 - 2 / std::numbers::pi, true},
    {"easeOutSine", Interpolators::easeOutSine, 2 / std::numbers::pi, true},
    {"easeInOutSine", Interpolators::easeInOutSine, 0.5, true},
};

// Value right, slope and antiderivative wrong.
struct BrokenInterpolator final : IInterpolator {
    double Map(double k) const override { return k; }
    double Derivative(double) const override { return 0; }
    double Integral(double k) const override { return 100 * k; }
};

// Slope right on the lower half only.
struct HalfRightInterpolator final : IInterpolator {
    double Map(double k) const override { return k; }
    double Derivative(double k) const override { return k < 0.5 ? 1 : 0; }
    double Integral(double k) const override { return k * k * 0.5; }
};

} // namespace

TEST(InterpolatorsTest, PresetsRunFromZeroToOneAndEncloseTheirArea) {
    for (const Preset& p : kPresets) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(p.interpolator.Map(0), 0, 1e-12);
        EXPECT_NEAR(p.interpolator.Map(1), 1, 1e-12);
        // Taking the difference makes the test independent of the constant that an antiderivative
        // may carry.
        EXPECT_NEAR(p.interpolator.Integral(1) - p.interpolator.Integral(0), p.area, 1e-12);
    }
}

TEST(InterpolatorsTest, SlopeAndAntiderivativeMatchDifferenceQuotients) {
    const double h = 1e-6;
    for (const Preset& p : kPresets) {
        if (!p.smooth) {
            continue;
        }
        SCOPED_TRACE(p.name);
        // The samples stay more than h inside the range from 0 to 1. They also pass the middle at
        // about 0.4895 and 0.5032, so no quotient spans the joint of easeInOutQuad, which is
        // tested separately below.
        for (double k = 0.01; k < 1; k += 0.0137) {
            const auto& f = p.interpolator;
            EXPECT_NEAR(f.Derivative(k), (f.Map(k + h) - f.Map(k - h)) / (2 * h), 1e-5) << k;
            EXPECT_NEAR(f.Map(k), (f.Integral(k + h) - f.Integral(k - h)) / (2 * h), 1e-5) << k;
        }
    }
    EXPECT_DOUBLE_EQ(Interpolators::easeInOutQuad.Map(0.5), 0.5);
    EXPECT_DOUBLE_EQ(Interpolators::easeInOutQuad.Derivative(0.5), 2);
}

TEST(InterpolatorsTest, StepPresetsChangeAtTheirEdge) {
    EXPECT_EQ(Interpolators::holdAndChange.Map(0.999), 0);
    EXPECT_EQ(Interpolators::holdAndChange.Map(1), 1);
    EXPECT_EQ(Interpolators::changeAndHold.Map(0), 0);
    EXPECT_EQ(Interpolators::changeAndHold.Map(0.001), 1);
    // Comparisons with NaN are false, so both steps have to yield 1 on a true comparison and fall
    // back to 0.
    EXPECT_EQ(Interpolators::holdAndChange.Map(NAN), 0);
    EXPECT_EQ(Interpolators::changeAndHold.Map(NAN), 0);
    // Nothing clamps k.
    EXPECT_EQ(Interpolators::linear.Map(2), 2);
    EXPECT_EQ(Interpolators::easeInQuad.Map(-2), 4);
}

TEST(InterpolatorsTest, SelfCheckPassesForEveryPreset) {
    Engine::LogCapture log;
    Interpolators::TestCalculus();
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST(InterpolatorsTest, SelfCheckReportsABrokenInterpolatorOncePerPass) {
    Engine::LogCapture log;
    // The curve is wrong all along its length, yet two messages are expected: one from the slope
    // pass and one from the integral pass, both for the first interval. With 1000 intervals k1 is
    // 0.001, printed with the digits of a float widened to double.
    Interpolators::CheckInterpolator(BrokenInterpolator{}, 1000, 0.01, 0.5);
    auto errors = log.Messages(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "[Interpolator] derivative of BrokenInterpolator has error > 0.01 at k0 = 0, k1 = "
                         "0.0010000000474974513:\nf0 = 0, dFdk = 1\nF0 = 0, F1 = 0.0010000000474974513");
    // rfind with position 0 tests for a prefix, so the later digits of the message stay open. FI
    // is 100 * 0.001, far above what Map can enclose there.
    EXPECT_EQ(errors[1].rfind("[Interpolator] integral of BrokenInterpolator has error > 0.01 at k0 = 0, k1 = "
                              "0.0010000000474974513:\nFI = 0.1000000047",
                              0),
              0u)
        << errors[1];
}

TEST(InterpolatorsTest, SelfCheckReportsTheSecondSlopeMessage) {
    Engine::LogCapture log;
    Interpolators::CheckInterpolator(HalfRightInterpolator{}, 1000, 0.01, 0.5);
    auto errors = log.Messages(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("derivative of HalfRightInterpolator"), std::string::npos);
    // In the interval that reaches 0.5 the slope is still right at its start and already 0 at its
    // end, so the message names f1. The antiderivative is correct, hence a single error.
    EXPECT_NE(errors[0].find(":\nf1 = 0, dFdk = "), std::string::npos) << errors[0];
}

TEST(InterpolatorsTest, SelfCheckWithoutIntervalsDoesNothing) {
    Engine::LogCapture log;
    // The broken curve would log errors if even one interval were checked, so silence proves that
    // a count of zero or below ends the check.
    Interpolators::CheckInterpolator(BrokenInterpolator{}, 0, 0.01, 0.5);
    Interpolators::CheckInterpolator(BrokenInterpolator{}, -5, 0.01, 0.5);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}
