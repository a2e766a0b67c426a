#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kC1 = 1.70158f;
constexpr float kC2 = kC1 * 1.525f;
constexpr float kC3 = kC1 + 1.0f;
constexpr float kC4 = 2.0f * kPi / 3.0f;
constexpr float kC5 = 2.0f * kPi / 4.5f;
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

float Square(float x) {
    return x * x;
}
float Cube(float x) {
    return x * x * x;
}
float Fourth(float x) {
    return Square(Square(x));
}
float Fifth(float x) {
    return Fourth(x) * x;
}

} // namespace

float EaseOutBounce(float t) {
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

float EaseEvaluate(Ease ease, float t) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t > 1.0f) {
        return 1.0f;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - Cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return Sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(Cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return Square(t);
    case Ease::OutQuad:
        return 1.0f - Square(1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * Square(t) : 1.0f - Square(2.0f - 2.0f * t) / 2.0f;
    case Ease::InCubic:
        return Cube(t);
    case Ease::OutCubic:
        return 1.0f - Cube(1.0f - t);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * Cube(t) : 1.0f - Cube(2.0f - 2.0f * t) / 2.0f;
    case Ease::InQuart:
        return Fourth(t);
    case Ease::OutQuart:
        return 1.0f - Fourth(1.0f - t);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * Fourth(t) : 1.0f - Fourth(2.0f - 2.0f * t) / 2.0f;
    case Ease::InQuint:
        return Fifth(t);
    case Ease::OutQuint:
        return 1.0f - Fifth(1.0f - t);
    case Ease::InOutQuint:
        return t < 0.5f ? 16.0f * Fifth(t) : 1.0f - Fifth(2.0f - 2.0f * t) / 2.0f;
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : Pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - Pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        return t < 0.5f ? Pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - Pow(2.0f, 10.0f - 20.0f * t)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - Sqrt(1.0f - Square(t));
    case Ease::OutCirc:
        return Sqrt(1.0f - Square(t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - Sqrt(1.0f - 4.0f * Square(t))) / 2.0f
                        : (Sqrt(1.0f - Square(2.0f - 2.0f * t)) + 1.0f) / 2.0f;
    case Ease::InElastic:
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        return -Pow(2.0f, 10.0f * t - 10.0f) * Sin((10.0f * t - 10.75f) * kC4);
    case Ease::OutElastic:
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        return Pow(2.0f, -10.0f * t) * Sin((10.0f * t - 0.75f) * kC4) + 1.0f;
    case Ease::InOutElastic:
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        return t < 0.5f ? -(Pow(2.0f, 20.0f * t - 10.0f) * Sin((20.0f * t - 11.125f) * kC5)) / 2.0f
                        : Pow(2.0f, 10.0f - 20.0f * t) * Sin((20.0f * t - 11.125f) * kC5) / 2.0f + 1.0f;
    case Ease::InBack:
        return kC3 * Cube(t) - kC1 * Square(t);
    case Ease::OutBack:
        return 1.0f + kC3 * Cube(t - 1.0f) + kC1 * Square(t - 1.0f);
    case Ease::InOutBack:
        return t < 0.5f ? Square(2.0f * t) * ((kC2 + 1.0f) * 2.0f * t - kC2) / 2.0f
                        : (Square(2.0f * t - 2.0f) * ((kC2 + 1.0f) * (2.0f * t - 2.0f) + kC2) + 2.0f) / 2.0f;
    case Ease::InBounce:
        return 1.0f - EaseOutBounce(1.0f - t);
    case Ease::OutBounce:
        return EaseOutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - EaseOutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + EaseOutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

} // namespace Engine
