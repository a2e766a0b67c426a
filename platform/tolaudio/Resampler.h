#pragma once

#include <cstdint>
#include <memory>

#include "platform/tolaudio/PcmBuffer.h"

namespace TolAudio {

// Converts stereo sound data between rates with libsoxr, keeping its pitch and its length in seconds: the result has
// round(frames x targetRate / rate) frames. Runs on the caller's thread, never on the audio thread.
class Resampler {
public:
    // The number of frames that `frames` frames at `fromRate` last at `toRate`, rounded to the nearest frame.
    static int64_t ConvertedLength(int64_t frames, int32_t fromRate, int32_t toRate);
    // A new buffer at targetRate; null when the conversion failed.
    static std::shared_ptr<PcmBuffer> Convert(const PcmBuffer& source, int32_t targetRate);
};

} // namespace TolAudio
