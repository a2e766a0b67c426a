#pragma once

#include "engine/tween/Ease.h"

namespace ORVANE::Utils {

// The 31 built-in easing curves of chart events, in 32-bit floats. Progress runs from 0 to 1; the back and elastic
// kinds overshoot inside the range.
class EaseUtility {
public:
    static constexpr float PI = 3.1415927f;
    static constexpr float C1 = 1.70158f;
    static constexpr float C2 = C1 * 1.525f; // 2.5949094
    static constexpr float C3 = C1 + 1;      // 2.70158
    static constexpr float C4 = 2 * PI / 3;  // 2.0943952
    static constexpr float C5 = 1.3962634f;  // 2 PI / 4.5, rounded once from the exact value
    static constexpr float N1 = 7.5625f;
    static constexpr float D1 = 2.75f;

    // Charts store the number (Linear 0 to InOutBounce 30); any number outside 1 to 30 evaluates as Linear. The
    // tween engine shares the kinds and their curves.
    using Ease = ::Engine::Ease;

    // Progress at time / duration: 0 before 0, 1 after 1. A zero duration is the caller's to avoid.
    static float Evaluate(Ease easeType, float time, float duration);

    // Progress on the part [startRange, endRange] of the curve, stretched to run from 0 to 1. A duration of 0 or
    // less gives 0. When the curve has the same value at both ends of the part, the progress is linear in time.
    static float Evaluate(Ease easeType, float time, float duration, float startRange, float endRange);

    static float EaseOutBounce(float value);
};

} // namespace ORVANE::Utils
