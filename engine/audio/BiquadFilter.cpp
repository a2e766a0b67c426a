/*
 * Computes normalised low-pass or high-pass coefficients and runs them over stereo frames,
 * carrying each channel's state from one call to the next.
 */
#include "engine/audio/BiquadFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

BiquadFilter::Coefficients BiquadFilter::Coefficients::Make(Kind kind, double cutoffHz, double q, int sampleRate) {
    // A rate of 0 or below counts as 48000, where a cutoff of 30000 Hz is lowered to 23520.
    const double rate = sampleRate > 0 ? sampleRate : 48000;
    const double cutoff = std::clamp(std::isfinite(cutoffHz) ? cutoffHz : 10.0, 10.0, rate * 0.49);
    const double resonance = std::max(std::isfinite(q) ? q : 1.0, 0.01);
    const double w0 = 2.0 * std::numbers::pi * cutoff / rate;
    const double cosW0 = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * resonance);
    const double a0 = 1.0 + alpha;
    double b0 = 0;
    double b1 = 0;
    if (kind == Kind::LowPass) {
        b0 = (1.0 - cosW0) / 2.0;
        b1 = 1.0 - cosW0;
    } else {
        b0 = (1.0 + cosW0) / 2.0;
        b1 = -(1.0 + cosW0);
    }
    // At 48000 Hz, a 12000 Hz low-pass with Q 0.5 has a0 = 2, giving b0 = b2 = 0.25 and b1 = 0.5.
    Coefficients c;
    c.b0 = static_cast<float>(b0 / a0);
    c.b1 = static_cast<float>(b1 / a0);
    c.b2 = static_cast<float>(b0 / a0);
    c.a1 = static_cast<float>(-2.0 * cosW0 / a0);
    c.a2 = static_cast<float>((1.0 - alpha) / a0);
    return c;
}

void BiquadFilter::Process(float* frames, int count) {
    for (int i = 0; i < count; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            const double x = frames[2 * i + ch];
            const double y = _c.b0 * x + _z1[ch];
            // Needs the old _z2, so it must come before the next line.
            _z1[ch] = _c.b1 * x - _c.a1 * y + _z2[ch];
            _z2[ch] = _c.b2 * x - _c.a2 * y;
            frames[2 * i + ch] = static_cast<float>(y);
        }
    }
}

void BiquadFilter::Reset() {
    _z1[0] = _z1[1] = 0;
    _z2[0] = _z2[1] = 0;
}

} // namespace Engine
