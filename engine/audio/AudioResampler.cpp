/*
 * Builds a buffer of interleaved stereo frames from the first one or two channels, then hands it
 * to the converter only when the rates differ.
 */
#include "engine/audio/AudioResampler.h"

#include <vector>

#include "engine/audio/PcmResample.h"

namespace Engine {

std::shared_ptr<PcmBuffer> AudioResampler::ToStereo(const float* samples, int64_t frames, int channels,
                                                    int32_t fromRate, int32_t toRate) {
    if (channels <= 0 || fromRate <= 0 || toRate <= 0 || frames < 0) {
        return nullptr;
    }
    std::vector<float> stereo(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        // With 6 channels, frame 2 starts at sample 12, and its samples 12 and 13 land at 4 and 5
        // of the stereo buffer.
        const float* frame = samples + i * channels;
        stereo[2 * i] = frame[0];
        stereo[2 * i + 1] = channels > 1 ? frame[1] : frame[0];
    }
    if (fromRate != toRate) {
        return PcmResample::Convert(stereo.data(), frames, fromRate, toRate);
    }
    auto data = std::make_shared<PcmBuffer>();
    data->rate = toRate;
    data->frames = frames;
    data->samples = std::move(stereo);
    return data;
}

} // namespace Engine
