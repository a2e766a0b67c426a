/*
 * Turns progress into an eased value in two ways. For a Bezier curve, Set derives polynomial
 * coefficients from the control points and tabulates x; an evaluation then has GetTForX find the
 * parameter for x and puts it into CalcBezierY. A sampled curve is blended linearly between two
 * neighbouring samples.
 */
#include "data/chart/CustomEasingUtility.h"

#include <cmath>

namespace ORVANE::Utils {
namespace {

float Clamp01(float value) {
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

} // namespace

CustomEasingUtility::BezierData::BezierData(float x1, float y1, float x2, float y2) {
    Set(x1, y1, x2, y2);
}

void CustomEasingUtility::BezierData::Set(float x1, float y1, float x2, float y2) {
    // With both values in [0, 1], x never falls as t grows, which the table search and the
    // bisection rely on.
    x1 = Clamp01(x1);
    x2 = Clamp01(x2);
    valuePreview = {x1, y1, x2, y2};
    _ax = A(x1, x2);
    _bx = B(x1, x2);
    _cx = C(x1);
    _ay = A(y1, y2);
    _by = B(y1, y2);
    _cy = C(y1);
    // Must come last, as the table is computed from the x coefficients set above.
    CalcSampleValues();
}

float CustomEasingUtility::BezierData::CalcBezierX(float t) const {
    // There is no constant term because the curve starts at 0. The coefficients sum to 1, so it
    // ends at 1: x1 = 0.25 and x2 = 0.75 give -0.5, 0.75 and 0.75.
    return ((_ax * t + _bx) * t + _cx) * t;
}

float CustomEasingUtility::BezierData::CalcBezierY(float t) const {
    return ((_ay * t + _by) * t + _cy) * t;
}

float CustomEasingUtility::BezierData::GetSlope(float t) const {
    return 3 * _ax * t * t + 2 * _bx * t + _cx;
}

bool CustomEasingUtility::BezierData::Approximately(float a, float b) {
    return std::fabs(b - a) < SubdivisionPrecision;
}

void CustomEasingUtility::BezierData::CalcSampleValues() {
    for (int i = 0; i < KSplineTableSize; ++i) {
        _mSampleValues[static_cast<std::size_t>(i)] = CalcBezierX(static_cast<float>(i) * KSampleStepSize);
    }
}

float CustomEasingUtility::BezierData::GetTForX(float x) const {
    if (Approximately(x, 1)) {
        return 1;
    }
    std::size_t j = 0;
    float intervalStart = 0;
    // Stops at j = 9 at the latest, so j + 1 stays within the eleven entries. If x(t) = t, x =
    // 0.35 ends at j = 3 with a first guess of about 0.35.
    while (_mSampleValues[j + 1] <= x && j < KSplineTableSize - 2) {
        ++j;
        intervalStart += KSampleStepSize;
    }
    const float dist = (x - _mSampleValues[j]) / (_mSampleValues[j + 1] - _mSampleValues[j]);
    const float guess = intervalStart + dist * KSampleStepSize;
    const float slope = GetSlope(guess);
    // Newton steps divide by the slope, so a small one would throw them far off; bisection takes
    // over there.
    if (slope >= NewtonMinSlope) {
        return NewtonIterate(x, guess);
    }
    if (Approximately(slope, 0)) {
        return guess;
    }
    return BinarySearch(x, intervalStart, intervalStart + KSampleStepSize);
}

float CustomEasingUtility::BezierData::NewtonIterate(float x, float guessT) const {
    for (int i = 0; i < NewtonIterations; ++i) {
        const float slope = GetSlope(guessT);
        if (Approximately(slope, 0)) {
            break;
        }
        guessT -= (CalcBezierX(guessT) - x) / slope;
    }
    return guessT;
}

// Ten halvings narrow the 0.1 wide interval to about 0.0001.
float CustomEasingUtility::BezierData::BinarySearch(float x, float start, float end) const {
    float t = 0;
    for (int i = 0; i < SubdivisionMaxIterations; ++i) {
        t = start + (end - start) * 0.5f;
        const float d = CalcBezierX(t) - x;
        if (d > 0) {
            end = t;
        } else {
            start = t;
        }
        if (std::fabs(d) <= SubdivisionPrecision) {
            break;
        }
    }
    return t;
}

float CustomEasingUtility::Evaluate(const BezierData& data, float value) {
    return data.CalcBezierY(data.GetTForX(Clamp01(value)));
}

float CustomEasingUtility::Evaluate(const BezierData& data, float time, float duration) {
    if (duration <= 0) {
        return 0;
    }
    return data.CalcBezierY(Clamp01(data.GetTForX(time / duration)));
}

float CustomEasingUtility::Evaluate(std::span<const float> data, float value) {
    if (data.size() < 2) {
        return value;
    }
    if (value <= 0) {
        return data.front();
    }
    if (value >= 1) {
        return data.back();
    }
    const int n = static_cast<int>(data.size());
    const float p = static_cast<float>(n) * value;
    // p lies in (0, n) here, or is NaN for a NaN value; the index conversion is written out for both.
    const float floored = std::floor(p);
    int i = floored >= 0 && floored < static_cast<float>(n) ? static_cast<int>(floored) : 0;
    // Keeps k + 1 within the data. With four samples, 0.9 gives p = 3.6 and i drops from 3 to 2; f
    // is then clamped from 1.6 to 1, which yields the last sample.
    if (i > n - 2) {
        i = n - 2;
    }
    const float f = Clamp01(p - static_cast<float>(i));
    const auto k = static_cast<std::size_t>(i);
    return data[k] + f * (data[k + 1] - data[k]);
}

float CustomEasingUtility::Evaluate(std::span<const float> data, float time, float duration) {
    if (duration <= 0) {
        return 0;
    }
    return Evaluate(data, Clamp01(time / duration));
}

} // namespace ORVANE::Utils
