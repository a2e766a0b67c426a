#include "engine/audio/BiquadFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Engine {
namespace {

constexpr int kRate = 48000;

// The RMS level of a filtered sine after the filter has settled, relative to the input's.
double Gain(BiquadFilter::Kind kind, double cutoff, double q, double toneHz) {
    BiquadFilter filter;
    filter.SetCoefficients(BiquadFilter::Coefficients::Make(kind, cutoff, q, kRate));
    std::vector<float> frames(2 * kRate / 2);
    for (size_t i = 0; i < frames.size() / 2; ++i) {
        const float v = static_cast<float>(std::sin(2.0 * M_PI * toneHz * static_cast<double>(i) / kRate));
        frames[2 * i] = frames[2 * i + 1] = v;
    }
    filter.Process(frames.data(), static_cast<int>(frames.size() / 2));
    double sum = 0;
    size_t count = 0;
    for (size_t i = frames.size() / 4; i < frames.size() / 2; ++i) {
        sum += static_cast<double>(frames[2 * i]) * frames[2 * i];
        ++count;
    }
    return std::sqrt(sum / static_cast<double>(count)) / std::sqrt(0.5);
}

TEST(BiquadFilterTest, LowPassAttenuatesATonePastItsCutoffAndKeepsOneBelow) {
    EXPECT_LT(Gain(BiquadFilter::Kind::LowPass, 1000, 1, 8000), 0.03); // three octaves up: about -36 dB
    EXPECT_NEAR(Gain(BiquadFilter::Kind::LowPass, 1000, 1, 100), 1.0, 0.02);
    EXPECT_NEAR(Gain(BiquadFilter::Kind::LowPass, 1000, 0.7071, 1000), 0.7071, 0.01); // -3 dB at the cutoff
}

TEST(BiquadFilterTest, HighPassAttenuatesATonePastItsCutoffAndKeepsOneAbove) {
    EXPECT_LT(Gain(BiquadFilter::Kind::HighPass, 2000, 1, 250), 0.03);
    EXPECT_NEAR(Gain(BiquadFilter::Kind::HighPass, 2000, 1, 16000), 1.0, 0.02);
}

TEST(BiquadFilterTest, OutOfRangeSettingsStayStable) {
    // A cutoff past half the rate, a zero Q and NaN are brought into range instead of blowing up.
    for (const double cutoff : {30000.0, 0.0, std::nan("")}) {
        for (const double q : {0.0, 1.0, std::nan("")}) {
            const double gain = Gain(BiquadFilter::Kind::LowPass, cutoff, q, 440);
            EXPECT_TRUE(std::isfinite(gain)) << cutoff << " " << q;
        }
    }
}

} // namespace
} // namespace Engine
