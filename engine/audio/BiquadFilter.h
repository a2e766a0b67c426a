#pragma once

namespace Engine {

// A second-order IIR filter on stereo frames (the standard audio-cookbook low-pass and high-pass shapes), used by
// the low-pass and high-pass filter components. Coefficients are made on the main thread and handed to the audio
// thread as a plain value; the running state belongs to one voice.
class BiquadFilter {
public:
    enum class Kind { LowPass, HighPass };

    struct Coefficients {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0; // normalised by a0

        // The cutoff is kept between 10 Hz and just below half the sample rate, Q at 0.01 or above.
        static Coefficients Make(Kind kind, double cutoffHz, double q, int sampleRate);
    };

    void SetCoefficients(const Coefficients& coefficients) { _c = coefficients; }
    const Coefficients& coefficients() const { return _c; }
    // Filters interleaved stereo frames in place.
    void Process(float* frames, int count);
    void Reset();

private:
    Coefficients _c;
    // Transposed direct form II state, per channel.
    double _z1[2] = {0, 0};
    double _z2[2] = {0, 0};
};

} // namespace Engine
