#include "platform/tolaudio/Resampler.h"

#include <soxr.h>

#include <new>

namespace TolAudio {

int64_t Resampler::ConvertedLength(int64_t frames, int32_t fromRate, int32_t toRate) {
    return (frames * toRate * 2 + fromRate) / (int64_t{2} * fromRate);
}

std::shared_ptr<PcmBuffer> Resampler::Convert(const PcmBuffer& source, int32_t targetRate) {
    if (source.rate <= 0 || targetRate <= 0) {
        return nullptr;
    }
    auto result = std::make_shared<PcmBuffer>();
    result->rate = targetRate;
    result->frames = ConvertedLength(source.frames, source.rate, targetRate);
    try {
        result->samples.assign(static_cast<size_t>(result->frames) * 2, 0.0f);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (source.frames == 0 || result->frames == 0) {
        return result;
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // One thread: the library may be built with a thread team, which the caller's pool does not expect.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    size_t used = 0;
    size_t made = 0;
    const soxr_error_t error =
        soxr_oneshot(source.rate, targetRate, 2, source.samples.data(), static_cast<size_t>(source.frames), &used,
                     result->samples.data(), static_cast<size_t>(result->frames), &made, &io, &quality, &runtime);
    if (error != nullptr) {
        return nullptr;
    }
    // A conversion that came out a little short leaves silence at the end, so the length stays exact.
    return result;
}

} // namespace TolAudio
