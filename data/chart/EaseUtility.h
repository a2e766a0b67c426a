#pragma once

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

    // Charts store the number. Any number outside 1 to 30 evaluates as Linear.
    enum class Ease : int {
        Linear = 0,
        InSine = 1,
        OutSine = 2,
        InOutSine = 3,
        InQuad = 4,
        OutQuad = 5,
        InOutQuad = 6,
        InCubic = 7,
        OutCubic = 8,
        InOutCubic = 9,
        InQuart = 10,
        OutQuart = 11,
        InOutQuart = 12,
        InQuint = 13,
        OutQuint = 14,
        InOutQuint = 15,
        InExpo = 16,
        OutExpo = 17,
        InOutExpo = 18,
        InCirc = 19,
        OutCirc = 20,
        InOutCirc = 21,
        InElastic = 22,
        OutElastic = 23,
        InOutElastic = 24,
        InBack = 25,
        OutBack = 26,
        InOutBack = 27,
        InBounce = 28,
        OutBounce = 29,
        InOutBounce = 30,
    };

    // Progress at time / duration: 0 before 0, 1 after 1. A zero duration is the caller's to avoid.
    static float Evaluate(Ease easeType, float time, float duration);

    // Progress on the part [startRange, endRange] of the curve, stretched to run from 0 to 1. A duration of 0 or
    // less gives 0. When the curve has the same value at both ends of the part, the progress is linear in time.
    static float Evaluate(Ease easeType, float time, float duration, float startRange, float endRange);

    static float EaseOutBounce(float value);
};

} // namespace ORVANE::Utils
