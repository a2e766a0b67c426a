#pragma once

#include <soxr.h>

#include <cstdint>
#include <memory>

#include "engine/audio/PcmBuffer.h"

namespace Engine::PcmResample {

// The number of frames that `frames` frames at `fromRate` last at `toRate`, rounded to the nearest frame.
inline int64_t ConvertedLength(int64_t frames, int32_t fromRate, int32_t toRate) {
    return (frames * toRate * 2 + fromRate) / (int64_t{2} * fromRate);
}

// Converts interleaved stereo frames to another rate with libsoxr in one go, keeping pitch and length in seconds:
// the result has ConvertedLength frames (a conversion that comes out a little short ends in silence). Null for a
// rate of 0 or less, or when libsoxr fails; throws std::bad_alloc when memory runs out. Runs on the caller's
// thread, never on the audio thread. Header-only, so the native output library uses it without the engine.
inline std::shared_ptr<PcmBuffer> Convert(const float* stereo, int64_t frames, int32_t fromRate, int32_t toRate) {
    if (fromRate <= 0 || toRate <= 0) {
        return nullptr;
    }
    auto result = std::make_shared<PcmBuffer>();
    result->rate = toRate;
    result->frames = ConvertedLength(frames, fromRate, toRate);
    result->samples.assign(static_cast<size_t>(result->frames) * 2, 0.0f);
    if (frames == 0 || result->frames == 0) {
        return result;
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // One thread: the library may be built with a thread team, which the callers' pools do not expect.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    size_t used = 0;
    size_t made = 0;
    if (soxr_oneshot(fromRate, toRate, 2, stereo, static_cast<size_t>(frames), &used, result->samples.data(),
                     static_cast<size_t>(result->frames), &made, &io, &quality, &runtime) != nullptr) {
        return nullptr;
    }
    return result;
}

} // namespace Engine::PcmResample
