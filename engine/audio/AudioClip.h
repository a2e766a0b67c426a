#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioSampleData.h"
#include "engine/core/Object.h"

namespace Engine {

enum class AudioDataLoadState { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

// A sound asset: decoded sample data (interleaved float, -1 to 1) with its channel count and frequency. Clips are
// decoded whole with libsndfile (WAV, OGG, FLAC, MP3 and the other formats it reads) when they are loaded, from a
// file, from bytes (downloads) or made in code. Read on the main thread; decoding may run on any thread.
class AudioClip : public Object {
public:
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

    // The clip as the mixer plays it: stereo at `rate`, converted with libsoxr on first use and kept. Thread-safe.
    // Null for an empty clip.
    std::shared_ptr<AudioSampleData> PlaybackData(int32_t rate) const;

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    int _channels = 0;
    int _frequency = 0;
    int _frames = 0;
    AudioDataLoadState _loadState = AudioDataLoadState::Unloaded;
    std::vector<float> _samples;
    mutable std::mutex _playbackMutex;
    mutable std::shared_ptr<AudioSampleData> _playback;
};

} // namespace Engine
