#pragma once

#include "common/algorithm/IInterpolator.h"

namespace Tolvex::Common::Algorithm {

// The shared preset easings and a numeric self-check of their calculus. The presets are stateless and may be used
// from any thread; none clamps k, so outside [0, 1] every formula is evaluated as written.
class Interpolators {
public:
    static const IInterpolator& linear;
    static const IInterpolator& holdAndChange;
    static const IInterpolator& changeAndHold;
    static const IInterpolator& easeInQuad;
    static const IInterpolator& easeOutQuad;
    static const IInterpolator& easeInOutQuad;
    static const IInterpolator& easeInSine;
    static const IInterpolator& easeOutSine;
    static const IInterpolator& easeInOutSine;

    // Self-check (an editor-load check; nothing in the program calls it): compares each preset's slope and
    // antiderivative with finite differences of its value, with n = 1000, tolerance 0.01 and maxDelta 0.5, and
    // logs each disagreement as an error.
    static void TestCalculus();

    // The check of one interpolator over n intervals of [0, 1]; intervals where the value jumps by more than
    // maxDelta are skipped. Each of the two passes logs at most one error. Does nothing for n <= 0.
    static void CheckInterpolator(const IInterpolator& interpolator, int n, double tolerance, double maxDelta);

private:
    static constexpr double PI_OVER_TWO = 1.5707963267948966;
    static constexpr double TWO_OVER_PI = 0.6366197723675814;
    static constexpr double INVERSE_TWO_PI = 0.15915494309189535;
    struct Presets;
};

} // namespace Tolvex::Common::Algorithm
