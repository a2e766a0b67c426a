#include "engine/audio/AudioResampler.h"

#include <soxr.h>

#include <vector>

namespace Engine {

std::shared_ptr<AudioSampleData> AudioResampler::ToStereo(const float* samples, int64_t frames, int channels,
                                                          int32_t fromRate, int32_t toRate) {
    if (channels <= 0 || fromRate <= 0 || toRate <= 0 || frames < 0) {
        return nullptr;
    }
    std::vector<float> stereo(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        const float* frame = samples + i * channels;
        stereo[2 * i] = frame[0];
        stereo[2 * i + 1] = channels > 1 ? frame[1] : frame[0];
    }
    auto data = std::make_shared<AudioSampleData>();
    data->rate = toRate;
    if (fromRate == toRate) {
        data->frames = frames;
        data->samples = std::move(stereo);
        return data;
    }
    data->frames = (frames * toRate * 2 + fromRate) / (int64_t{2} * fromRate);
    data->samples.assign(static_cast<size_t>(data->frames) * 2, 0.0f);
    if (frames == 0 || data->frames == 0) {
        return data;
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    size_t used = 0;
    size_t made = 0;
    if (soxr_oneshot(fromRate, toRate, 2, stereo.data(), static_cast<size_t>(frames), &used, data->samples.data(),
                     static_cast<size_t>(data->frames), &made, &io, &quality, &runtime) != nullptr) {
        return nullptr;
    }
    return data;
}

} // namespace Engine
