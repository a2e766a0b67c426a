#include "data/chart/EaseUtility.h"

#include <cmath>

namespace ORVANE::Utils {
namespace {

// The maths functions work in double precision and round once to float, so a result does not depend on the
// platform's float variants.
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

using E = EaseUtility;

float Curve(EaseUtility::Ease easeType, float x) {
    using Ease = EaseUtility::Ease;
    switch (easeType) {
    case Ease::InSine:
        return 1 - Cos((x * E::PI) / 2);
    case Ease::OutSine:
        return Sin((x * E::PI) / 2);
    case Ease::InOutSine:
        return -(Cos(E::PI * x) - 1) / 2;
    case Ease::InQuad:
        return x * x;
    case Ease::OutQuad:
        return 1 - (1 - x) * (1 - x);
    case Ease::InOutQuad:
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
        return x <= 0 ? 0 : Pow(2, 10 * x - 10);
    case Ease::OutExpo:
        return x >= 1 ? 1 : 1 - Pow(2, -10 * x);
    case Ease::InOutExpo:
        if (x == 0)
            return 0;
        if (x == 1)
            return 1;
        return x < 0.5f ? Pow(2, 20 * x - 10) / 2 : (2 - Pow(2, -20 * x + 10)) / 2;
    case Ease::InCirc:
        return 1 - Sqrt(1 - Pow(x, 2));
    case Ease::OutCirc:
        return Sqrt(1 - Pow(x - 1, 2));
    case Ease::InOutCirc:
        return x < 0.5f ? (1 - Sqrt(1 - Pow(2 * x, 2))) / 2 : (Sqrt(1 - Pow(-2 * x + 2, 2)) + 1) / 2;
    case Ease::InElastic:
        if (x == 0)
            return 0;
        if (x == 1)
            return 1;
        return -Pow(2, 10 * x - 10) * Sin((x * 10 - 10.75f) * E::C4);
    case Ease::OutElastic:
        if (x == 0)
            return 0;
        if (x == 1)
            return 1;
        return Pow(2, -10 * x) * Sin((x * 10 - 0.75f) * E::C4) + 1;
    case Ease::InOutElastic:
        if (x == 0)
            return 0;
        if (x == 1)
            return 1;
        return x < 0.5f ? -(Pow(2, 20 * x - 10) * Sin((20 * x - 11.125f) * E::C5)) / 2
                        : (Pow(2, -20 * x + 10) * Sin((20 * x - 11.125f) * E::C5)) / 2 + 1;
    case Ease::InBack:
        return E::C3 * x * x * x - E::C1 * x * x;
    case Ease::OutBack:
        return 1 + E::C3 * Pow(x - 1, 3) + E::C1 * Pow(x - 1, 2);
    case Ease::InOutBack:
        // (C2 + 1) * 2 is folded into one constant, 7.189819.
        return x < 0.5f ? (Pow(2 * x, 2) * ((E::C2 + 1) * 2 * x - E::C2)) / 2
                        : (Pow(2 * x - 2, 2) * ((E::C2 + 1) * (x * 2 - 2) + E::C2) + 2) / 2;
    case Ease::InBounce:
        return 1 - E::EaseOutBounce(1 - x);
    case Ease::OutBounce:
        return E::EaseOutBounce(x);
    case Ease::InOutBounce:
        return x < 0.5f ? (1 - E::EaseOutBounce(1 - 2 * x)) / 2 : (1 + E::EaseOutBounce(2 * x - 1)) / 2;
    case Ease::Linear:
    default:
        return x;
    }
}

} // namespace

float EaseUtility::Evaluate(Ease easeType, float time, float duration) {
    const float x = time / duration;
    if (x < 0)
        return 0;
    if (x > 1)
        return 1;
    return Curve(easeType, x);
}

float EaseUtility::Evaluate(Ease easeType, float time, float duration, float startRange, float endRange) {
    if (duration <= 0)
        return 0;
    if (easeType == Ease::Linear || (startRange <= 0 && endRange >= 1) || endRange - startRange <= 0)
        return Evaluate(easeType, time, duration);
    const float a = Evaluate(easeType, startRange, 1);
    const float b = Evaluate(easeType, endRange, 1);
    if (b - a == 0) {
        // The part is flat: no eased progress exists, so the event moves linearly instead of dividing by zero.
        return Evaluate(Ease::Linear, time, duration);
    }
    return (Evaluate(easeType, duration * startRange + (endRange - startRange) * time, duration) - a) / (b - a);
}

float EaseUtility::EaseOutBounce(float value) {
    // Thresholds and offsets are the 32-bit values of 1/D1, 2/D1, 2.5/D1, 1.5/D1, 2.25/D1 and 2.625/D1.
    if (value < 1 / D1)
        return N1 * value * value;
    if (value < 2 / D1) {
        value -= 1.5f / D1;
        return N1 * value * value + 0.75f;
    }
    if (value < 2.5f / D1) {
        value -= 2.25f / D1;
        return N1 * value * value + 0.9375f;
    }
    value -= 2.625f / D1;
    return N1 * value * value + 0.984375f;
}

} // namespace ORVANE::Utils
