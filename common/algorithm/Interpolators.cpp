/*
 * Gives each shared easing as three closed formulas (value, slope and antiderivative) and checks
 * numerically that they agree. The stateless preset objects sit inside Presets, and the class's
 * public references expose them as plain IInterpolator. TestCalculus passes these references to
 * CheckInterpolator, which samples small intervals, comparing slopes in a first pass and areas in
 * a second. A disagreement is logged through LogCheckError and ends only that pass; the caller
 * gets no result back.
 */
#include "common/algorithm/Interpolators.h"

#include "common/tools/TestInitializeOnLoadMethodAttribute.h"
#include "common/utils/NumberFormat.h"
#include "common/utils/TypeName.h"
#include "engine/core/Debug.h"

#include <cmath>
#include <fmt/format.h>
#include <typeinfo>

namespace Tolvex::Common::Algorithm {

// Nested in Interpolators so that the formulas can use its private constants. Derivative and
// Integral are written out separately from Map, so a change to one formula needs matching changes
// in the other two.
struct Interpolators::Presets {
    struct Linear final : IInterpolator {
        double Map(double k) const override { return k; }
        double Derivative(double) const override { return 1; }
        double Integral(double k) const override { return k * k * 0.5; }
    };
    struct HoldAndChange final : IInterpolator {
        double Map(double k) const override { return k >= 1 ? 1 : 0; }
        double Derivative(double) const override { return 0; }
        double Integral(double k) const override { return std::max(k, 1.0); }
    };
    struct ChangeAndHold final : IInterpolator {
        // Strictly greater, so k = 0 still gives 0 and the jump falls inside the first interval
        // that CheckInterpolator samples.
        double Map(double k) const override { return k > 0 ? 1 : 0; }
        double Derivative(double) const override { return 0; }
        double Integral(double k) const override { return std::max(k, 0.0); }
    };
    struct EaseInQuad final : IInterpolator {
        double Map(double k) const override { return k * k; }
        double Derivative(double k) const override { return k + k; }
        double Integral(double k) const override { return k * k * k / 3; }
    };
    struct EaseOutQuad final : IInterpolator {
        double Map(double k) const override { return (2 - k) * k; }
        double Derivative(double k) const override { return 2 - (k + k); }
        double Integral(double k) const override { return k * k * (k / -3 + 1); }
    };
    struct EaseInOutQuad final : IInterpolator {
        // The absolute value folds both halves into one formula without a branch. At k = 0.25, u =
        // -0.5 and the result is (-0.5 * 1.5 + 1) * 0.5 = 0.125, which equals 2 * k * k.
        double Map(double k) const override {
            const double u = k + k - 1;
            return (u * (2 - std::abs(u)) + 1) * 0.5;
        }
        double Derivative(double k) const override { return 2 - std::abs(k + k - 1) * 2; }
        // The factor 0.25 combines the 0.5 from Map with another 0.5 because u moves twice as fast
        // as k. The result runs from -1/12 at k = 0 to 5/12 at k = 1, an area of 0.5.
        double Integral(double k) const override {
            const double u = k + k - 1;
            return (u + u * u * (std::abs(u) / -3 + 1)) * 0.25;
        }
    };
    struct EaseInSine final : IInterpolator {
        double Map(double k) const override { return 1 - std::cos(k * PI_OVER_TWO); }
        double Derivative(double k) const override { return std::sin(k * PI_OVER_TWO) * PI_OVER_TWO; }
        double Integral(double k) const override { return k + std::sin(k * -PI_OVER_TWO) * TWO_OVER_PI; }
    };
    struct EaseOutSine final : IInterpolator {
        double Map(double k) const override { return std::sin(k * PI_OVER_TWO); }
        double Derivative(double k) const override { return std::cos(k * PI_OVER_TWO) * PI_OVER_TWO; }
        double Integral(double k) const override { return std::cos(k * PI_OVER_TWO) * -TWO_OVER_PI; }
    };
    struct EaseInOutSine final : IInterpolator {
        static constexpr double kPi = PI_OVER_TWO * 2;
        double Map(double k) const override { return (1 - std::cos(k * kPi)) * 0.5; }
        double Derivative(double k) const override { return std::sin(k * kPi) * PI_OVER_TWO; }
        double Integral(double k) const override { return k * 0.5 + std::sin(k * -kPi) * INVERSE_TWO_PI; }
    };

    static const Linear kLinear;
    static const HoldAndChange kHoldAndChange;
    static const ChangeAndHold kChangeAndHold;
    static const EaseInQuad kEaseInQuad;
    static const EaseOutQuad kEaseOutQuad;
    static const EaseInOutQuad kEaseInOutQuad;
    static const EaseInSine kEaseInSine;
    static const EaseOutSine kEaseOutSine;
    static const EaseInOutSine kEaseInOutSine;
};

const Interpolators::Presets::Linear Interpolators::Presets::kLinear;
const Interpolators::Presets::HoldAndChange Interpolators::Presets::kHoldAndChange;
const Interpolators::Presets::ChangeAndHold Interpolators::Presets::kChangeAndHold;
const Interpolators::Presets::EaseInQuad Interpolators::Presets::kEaseInQuad;
const Interpolators::Presets::EaseOutQuad Interpolators::Presets::kEaseOutQuad;
const Interpolators::Presets::EaseInOutQuad Interpolators::Presets::kEaseInOutQuad;
const Interpolators::Presets::EaseInSine Interpolators::Presets::kEaseInSine;
const Interpolators::Presets::EaseOutSine Interpolators::Presets::kEaseOutSine;
const Interpolators::Presets::EaseInOutSine Interpolators::Presets::kEaseInOutSine;

const IInterpolator& Interpolators::linear = Presets::kLinear;
const IInterpolator& Interpolators::holdAndChange = Presets::kHoldAndChange;
const IInterpolator& Interpolators::changeAndHold = Presets::kChangeAndHold;
const IInterpolator& Interpolators::easeInQuad = Presets::kEaseInQuad;
const IInterpolator& Interpolators::easeOutQuad = Presets::kEaseOutQuad;
const IInterpolator& Interpolators::easeInOutQuad = Presets::kEaseInOutQuad;
const IInterpolator& Interpolators::easeInSine = Presets::kEaseInSine;
const IInterpolator& Interpolators::easeOutSine = Presets::kEaseOutSine;
const IInterpolator& Interpolators::easeInOutSine = Presets::kEaseInOutSine;

namespace {

std::string Num(double value) {
    return Utils::NumberFormat::Format(value);
}

// Patterns must follow this order: {0} type name, {1} tolerance, {2} and {3} interval ends, {4}
// and {5} the two figures that disagree, {6} and {7} the values at the ends. The pattern is a
// parameter, hence fmt::runtime.
void LogCheckError(const char* pattern, const IInterpolator& interpolator, double tolerance, double k0, double k1,
                   double a4, double a5, double f0, double f1) {
    Engine::Debug::LogError(fmt::format(fmt::runtime(pattern), Utils::TypeShortName(typeid(interpolator)),
                                        Num(tolerance), Num(k0), Num(k1), Num(a4), Num(a5), Num(f0), Num(f1)));
}

} // namespace

void Interpolators::CheckInterpolator(const IInterpolator& interpolator, int n, double tolerance, double maxDelta) {
    if (n <= 0) {
        return;
    }
    // The step is divided in single precision, so for n = 1000 the last interval ends just above 1.
    const double step = static_cast<double>(1.0f / static_cast<float>(n));

    for (int i = 0; i < n; ++i) {
        // Multiplying rather than adding up steps keeps rounding errors from accumulating, and k1
        // of one interval is exactly k0 of the next.
        const double k0 = step * i, k1 = step * (i + 1);
        const double f0 = interpolator.Map(k0), f1 = interpolator.Map(k1);
        // A jump has no slope to compare. In the last interval holdAndChange goes from 0 to 1, so
        // with n = 1000 the quotient would be about 1000 against a Derivative of 0 and would be
        // logged.
        if (std::abs(f1 - f0) > maxDelta) {
            continue;
        }
        const double d0 = interpolator.Derivative(k0), d1 = interpolator.Derivative(k1);
        const double dFdk = (f1 - f0) / step;
        // The quotient is the mean slope of the interval, and its gap to the slope at either end
        // shrinks with the step, so tolerance must suit n. For easeInOutQuad near k = 0 the gap is
        // about 0.002 with n = 1000 but 0.02 with n = 100.
        if (std::abs(dFdk - d0) > tolerance) {
            LogCheckError("[Interpolator] derivative of {0} has error > {1} at k0 = {2}, k1 = {3}:\nf0 = {4}, dFdk = "
                          "{5}\nF0 = {6}, F1 = {7}",
                          interpolator, tolerance, k0, k1, d0, dFdk, f0, f1);
            break;
        }
        if (std::abs(dFdk - d1) > tolerance) {
            LogCheckError("[Interpolator] derivative of {0} has error > {1} at k0 = {2}, k1 = {3}:\nf1 = {4}, dFdk = "
                          "{5}\nF0 = {6}, F1 = {7}",
                          interpolator, tolerance, k0, k1, d1, dFdk, f0, f1);
            break;
        }
    }

    for (int i = 0; i < n; ++i) {
        const double k0 = step * i, k1 = step * (i + 1);
        const double f0 = interpolator.Map(k0), f1 = interpolator.Map(k1);
        if (std::abs(f1 - f0) > maxDelta) {
            continue;
        }
        const double fi = interpolator.Integral(k1) - interpolator.Integral(k0);
        // Trapezoid area under Map, set against a difference of Integral values in which the
        // constant of integration cancels. Here tolerance bounds an area, not a slope as in the
        // first pass.
        const double iFdk = (f0 + f1) * step * 0.5;
        if (std::abs(iFdk - fi) > tolerance) {
            LogCheckError("[Interpolator] integral of {0} has error > {1} at k0 = {2}, k1 = {3}:\nFI = {4}, iFdk = "
                          "{5}\nF0 = {6}, F1 = {7}",
                          interpolator, tolerance, k0, k1, fi, iFdk, f0, f1);
            break;
        }
    }
}

void Interpolators::TestCalculus() {
    [[maybe_unused]] constexpr Tools::TestInitializeOnLoadMethodAttribute marker{};
    // Filled by hand, so a new preset is checked only once it is added here. It holds pointers
    // because C++ has no arrays of references.
    const IInterpolator* all[] = {&linear,        &holdAndChange, &changeAndHold, &easeInQuad,   &easeOutQuad,
                                  &easeInOutQuad, &easeInSine,    &easeOutSine,   &easeInOutSine};
    for (const IInterpolator* interpolator : all) {
        CheckInterpolator(*interpolator, 1000, 0.01, 0.5);
    }
}

} // namespace Tolvex::Common::Algorithm
