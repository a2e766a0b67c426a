#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/PcmBuffer.h"

namespace Engine {

// Turns interleaved sample data of any channel count and rate into the mixer's form: stereo at the mixer's rate.
// Mono is copied to both sides, more than two channels keep the first two; a rate change goes through libsoxr and
// keeps pitch and length (round(frames x toRate / fromRate) frames).
class AudioResampler {
public:
    static std::shared_ptr<PcmBuffer> ToStereo(const float* samples, int64_t frames, int channels, int32_t fromRate,
                                               int32_t toRate);
};

} // namespace Engine
