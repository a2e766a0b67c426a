#pragma once

#include <array>
#include <span>

namespace ORVANE::Utils {

// Custom easing curves of charts: a cubic Bezier easing from (0,0) to (1,1), solved for its parameter by a sample
// table, Newton steps and bisection, and a curve given by evenly spaced samples. All in 32-bit floats; nothing
// allocates.
class CustomEasingUtility {
public:
    // One cubic Bezier easing with control points (x1, y1) and (x2, y2); x1 and x2 are clamped to [0, 1], the y values
    // are free so the curve may overshoot.
    class BezierData {
    public:
        static constexpr int NewtonIterations = 4;
        static constexpr float NewtonMinSlope = 0.02f;
        static constexpr float SubdivisionPrecision = 1e-7f;
        static constexpr int SubdivisionMaxIterations = 10;
        static constexpr int KSplineTableSize = 11;
        static constexpr float KSampleStepSize = 0.1f;

        std::array<float, 4> valuePreview{};                  // (x1, y1, x2, y2) as stored after clamping
        std::array<float, KSplineTableSize> _mSampleValues{}; // x at t = 0, 0.1, ..., 1
        float _ax = 0, _bx = 0, _cx = 0;
        float _ay = 0, _by = 0, _cy = 0;

        BezierData(float x1, float y1, float x2, float y2);

        void Set(float x1, float y1, float x2, float y2);
        float CalcBezierX(float t) const;
        float CalcBezierY(float t) const;
        // The curve parameter t at which x(t) = x.
        float GetTForX(float x) const;

        static float A(float p, float q) { return 3 * p + (1 - 3 * q); }
        static float B(float p, float q) { return 3 * q - 6 * p; }
        static float C(float p) { return 3 * p; }
        float GetSlope(float t) const;
        static bool Approximately(float a, float b);
        void CalcSampleValues();
        float NewtonIterate(float x, float guessT) const;
        float BinarySearch(float x, float start, float end) const;
    };

    // A new linear curve (0, 0, 1, 1) on every call.
    static BezierData Linear() { return BezierData(0, 0, 1, 1); }

    // y of the curve at progress `value` (clamped to [0, 1]).
    static float Evaluate(const BezierData& data, float value);
    // y at time / duration; 0 for a duration of 0 or less.
    static float Evaluate(const BezierData& data, float time, float duration);
    // The sampled curve at progress `value`: sample k sits at k / n, and from (n - 1) / n on the curve stays at the
    // last sample. With fewer than two samples `value` itself.
    static float Evaluate(std::span<const float> data, float value);
    // The sampled curve at time / duration clamped to [0, 1]; 0 for a duration of 0 or less.
    static float Evaluate(std::span<const float> data, float time, float duration);
};

} // namespace ORVANE::Utils
