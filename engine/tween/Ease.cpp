/*
 * Maps linear progress to eased progress with one closed formula per kind, holding no state.
 * EaseEvaluate clamps the input, then picks the formula; the bounce kinds are all built from
 * EaseOutBounce. The InOut kinds join two half-size curves at 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kC1 = 1.70158f;
constexpr float kC2 = kC1 * 1.525f;
// A third of a turn per unit, so the In and Out elastic waves repeat every 0.3 of progress.
constexpr float kC3 = kC1 + 1.0f;
constexpr float kC4 = 2.0f * kPi / 3.0f;
constexpr float kC5 = 1.3962634f; // 2 pi / 4.5, rounded once from the exact value
constexpr float kN1 = 7.5625f;
constexpr float kD1 = 2.75f;

// Single-precision results of double-precision functions.
float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Pow(float x, float y) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}
float Sqrt(float x) {
    return std::sqrt(x);
}

} // namespace

float EaseOutBounce(float t) {
    // Four parabolas of the same steepness. The first reaches 1 at t = 1 / 2.75, since 7.5625 is
    // 2.75 squared. Each later one is shifted to its own lowest point and raised so that it meets
    // its neighbour at 1: the second is 0.5 / 2.75 from its centre at both ends, giving 0.25 +
    // 0.75.
    if (t < 1.0f / kD1) {
        return kN1 * t * t;
    }
    if (t < 2.0f / kD1) {
        t -= 1.5f / kD1;
        return kN1 * t * t + 0.75f;
    }
    if (t < 2.5f / kD1) {
        t -= 2.25f / kD1;
        return kN1 * t * t + 0.9375f;
    }
    t -= 2.625f / kD1;
    return kN1 * t * t + 0.984375f;
}

float EaseEvaluate(Ease ease, float x) {
    // The formulas rely on this range: InCirc at 1.2 would take the root of 1 - 1.44. Exactly 0
    // and 1 pass on to the switch.
    if (x < 0.0f) {
        return 0.0f;
    }
    if (x > 1.0f) {
        return 1.0f;
    }
    switch (ease) {
    case Ease::InSine:
        return 1 - Cos((x * kPi) / 2);
    case Ease::OutSine:
        return Sin((x * kPi) / 2);
    case Ease::InOutSine:
        return -(Cos(kPi * x) - 1) / 2;
    case Ease::InQuad:
        return x * x;
    case Ease::OutQuad:
        return 1 - (1 - x) * (1 - x);
    case Ease::InOutQuad:
        // The second half mirrors the first: 0.25 gives 2 * 0.0625 = 0.125, and 0.75 gives 1 - 0.5
        // * 0.5 / 2 = 0.875.
        return x < 0.5f ? 2 * x * x : 1 - Pow(-2 * x + 2, 2) / 2;
    case Ease::InCubic:
        return x * x * x;
    case Ease::OutCubic:
        return 1 - Pow(1 - x, 3);
    case Ease::InOutCubic:
        return x < 0.5f ? 4 * x * x * x : 1 - Pow(-2 * x + 2, 3) / 2;
    case Ease::InQuart:
        return x * x * x * x;
    case Ease::OutQuart:
        return 1 - Pow(1 - x, 4);
    case Ease::InOutQuart:
        return x < 0.5f ? 8 * x * x * x * x : 1 - Pow(-2 * x + 2, 4) / 2;
    case Ease::InQuint:
        return x * x * x * x * x;
    case Ease::OutQuint:
        return 1 - Pow(1 - x, 5);
    case Ease::InOutQuint:
        return x < 0.5f ? 16 * x * x * x * x * x : 1 - Pow(-2 * x + 2, 5) / 2;
    case Ease::InExpo:
        // The power never reaches zero: without the check, progress 0 would give 2^-10, about
        // 0.001, and the value would start with a small jump.
        return x <= 0 ? 0 : Pow(2, 10 * x - 10);
    case Ease::OutExpo:
        return x >= 1 ? 1 : 1 - Pow(2, -10 * x);
    case Ease::InOutExpo:
        if (x == 0) {
            return 0;
        }
        if (x == 1) {
            return 1;
        }
        return x < 0.5f ? Pow(2, 20 * x - 10) / 2 : (2 - Pow(2, -20 * x + 10)) / 2;
    case Ease::InCirc:
        return 1 - Sqrt(1 - Pow(x, 2));
    case Ease::OutCirc:
        return Sqrt(1 - Pow(x - 1, 2));
    case Ease::InOutCirc:
        return x < 0.5f ? (1 - Sqrt(1 - Pow(2 * x, 2))) / 2 : (Sqrt(1 - Pow(-2 * x + 2, 2)) + 1) / 2;
    case Ease::InElastic:
        // The ends are returned exactly, because the formula leaves about -0.0005 at 0.
        if (x == 0) {
            return 0;
        }
        if (x == 1) {
            return 1;
        }
        return -Pow(2, 10 * x - 10) * Sin((x * 10 - 10.75f) * kC4);
    case Ease::OutElastic:
        if (x == 0) {
            return 0;
        }
        if (x == 1) {
            return 1;
        }
        return Pow(2, -10 * x) * Sin((x * 10 - 0.75f) * kC4) + 1;
    case Ease::InOutElastic:
        if (x == 0) {
            return 0;
        }
        if (x == 1) {
            return 1;
        }
        // At 0.5 the sine's angle is a quarter turn below zero, so the second branch starts at -1
        // / 2 + 1 = 0.5, where the first one ends.
        return x < 0.5f ? -(Pow(2, 20 * x - 10) * Sin((20 * x - 11.125f) * kC5)) / 2
                        : (Pow(2, -20 * x + 10) * Sin((20 * x - 11.125f) * kC5)) / 2 + 1;
    case Ease::InBack:
        // The factors differ by 1, so the curve ends at 1. It dips below zero on the way: 0.5
        // gives about 0.338 - 0.425 = -0.088.
        return kC3 * x * x * x - kC1 * x * x;
    case Ease::OutBack:
        return 1 + kC3 * Pow(x - 1, 3) + kC1 * Pow(x - 1, 2);
    case Ease::InOutBack:
        // (C2 + 1) * 2 is folded into one constant, 7.189819.
        return x < 0.5f ? (Pow(2 * x, 2) * ((kC2 + 1) * 2 * x - kC2)) / 2
                        : (Pow(2 * x - 2, 2) * ((kC2 + 1) * (x * 2 - 2) + kC2) + 2) / 2;
    case Ease::InBounce:
        // Running the bounce backwards and upside down puts the small bounces at the start.
        return 1 - EaseOutBounce(1 - x);
    case Ease::OutBounce:
        return EaseOutBounce(x);
    case Ease::InOutBounce:
        // Each half squeezes a full bounce into half the range: 0.25 gives (1 - 0.765625) / 2,
        // about 0.117.
        return x < 0.5f ? (1 - EaseOutBounce(1 - 2 * x)) / 2 : (1 + EaseOutBounce(2 * x - 1)) / 2;
    case Ease::Linear:
    default:
        return x;
    }
}

} // namespace Engine
