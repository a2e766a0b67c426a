#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/PcmBuffer.h"
#include "engine/core/Object.h"

namespace Engine {

enum class AudioDataLoadState { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

// A sound asset: decoded sample data (interleaved float, -1 to 1) with its channel count and frequency. Clips are
// decoded whole with libsndfile (WAV, OGG, FLAC, MP3 and the other formats it reads) when they are loaded, from a
// file (Resources: .wav .ogg .flac .mp3), from bytes (downloads) or made in code. Read on the main thread; decoding
// may run on any thread.
class AudioClip : public Object {
public:
    // Sound data decoded from a file, before it becomes a clip.
    struct Decoded {
        int channels = 0;
        int frequency = 0;
        std::vector<float> samples;
    };
    // Decodes a whole sound file held in memory; throws std::runtime_error with the reason when it cannot be read.
    // Touches no engine object, so it may run on any thread.
    static Decoded DecodeBytes(std::span<const std::byte> bytes);
    static std::shared_ptr<AudioClip> FromDecoded(std::string name, Decoded decoded);

    // An empty clip of `lengthSamples` frames of silence; null for a bad size, channel count or frequency.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    // Decodes a whole sound file held in memory; null (with the reason in error) when it cannot be read.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const std::byte> bytes,
                                             std::string* error = nullptr);
    // Decodes a sound file; the clip is named after the file without its extension.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, std::string* error = nullptr);

    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    // The length in frames (samples per channel).
    int samples() const { return _frames; }
    // The length in seconds.
    float length() const { return _frequency > 0 ? static_cast<float>(_frames) / static_cast<float>(_frequency) : 0; }
    AudioDataLoadState loadState() const { return _loadState; }

    // Fills data with interleaved samples from frame offsetFrames on, wrapping round to the start past the end.
    // False (and data untouched) for an unloaded clip or an offset outside it.
    bool GetData(std::span<float> data, int offsetFrames) const;
    // Writes interleaved samples from frame offsetFrames on, wrapping round past the end.
    bool SetData(std::span<const float> data, int offsetFrames);

    // The clip as the mixer plays it: stereo at `rate`, made on first use and kept (converted with libsoxr when the
    // rates differ; a stereo clip at that rate is played from its own data). Null for an empty clip.
    std::shared_ptr<PcmBuffer> PlaybackData(int32_t rate) const;

    // Makes Resources read clips from .wav, .ogg, .flac and .mp3 files; called on the first load of a clip.
    static void RegisterAssetType();

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    int _channels = 0;
    int _frequency = 0;
    int _frames = 0;
    AudioDataLoadState _loadState = AudioDataLoadState::Unloaded;
    // The clip's own samples; shared with voices that play it, so it is copied before a write while shared.
    std::shared_ptr<PcmBuffer> _data;
    mutable std::shared_ptr<PcmBuffer> _playback;
};

} // namespace Engine
