#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>

#include "engine/audio/AudioResampler.h"

namespace Engine {

namespace {

constexpr int kMaxChannels = 32;
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 768000;

// libsndfile reads the file from memory through these.
struct MemoryFile {
    std::span<const std::byte> bytes;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = file->position;
    } else if (whence == SEEK_END) {
        base = size;
    }
    const sf_count_t target = base + offset;
    if (target < 0 || target > size) {
        return -1;
    }
    file->position = target;
    return target;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(size - file->position, 0, count);
    std::memcpy(out, file->bytes.data() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

} // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : Object(std::move(name)), _channels(channels), _frequency(frequency),
      _frames(static_cast<int>(samples.size() / static_cast<size_t>(channels))), _loadState(AudioDataLoadState::Loaded),
      _samples(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || channels > kMaxChannels || frequency < kMinFrequency ||
        frequency > kMaxFrequency) {
        return nullptr;
    }
    std::vector<float> samples(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const std::byte> bytes, std::string* error) {
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (sound == nullptr) {
        SetError(error, std::string("unreadable sound data: ") + sf_strerror(nullptr));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    if (info.channels <= 0 || info.channels > kMaxChannels || info.samplerate < kMinFrequency ||
        info.samplerate > kMaxFrequency) {
        SetError(error, "unsupported channel count or sample rate");
    } else if (info.frames <= 0 || info.frames > std::numeric_limits<int>::max() / info.channels) {
        SetError(error, "empty or too long sound");
    } else {
        try {
            std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
            // Some formats (MP3, OGG) only know their length approximately: keep what was actually decoded.
            const sf_count_t read = sf_readf_float(sound, samples.data(), info.frames);
            if (read <= 0) {
                SetError(error, std::string("cannot decode the sound: ") + sf_strerror(sound));
            } else {
                samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
                clip.reset(new AudioClip(std::move(name), info.channels, info.samplerate, std::move(samples)));
            }
        } catch (const std::bad_alloc&) {
            SetError(error, "out of memory");
        }
    }
    sf_close(sound);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path.string());
        return nullptr;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(path.stem().string(), std::as_bytes(std::span<const char>(bytes)), error);
}

bool AudioClip::GetData(std::span<float> data, int offsetFrames) const {
    if (_loadState != AudioDataLoadState::Loaded || _frames == 0 || offsetFrames < 0 || offsetFrames >= _frames) {
        return false;
    }
    const size_t total = _samples.size();
    size_t from = static_cast<size_t>(offsetFrames) * static_cast<size_t>(_channels);
    for (float& value : data) {
        value = _samples[from];
        from = from + 1 == total ? 0 : from + 1;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetFrames) {
    if (_loadState != AudioDataLoadState::Loaded || _frames == 0 || offsetFrames < 0 || offsetFrames >= _frames) {
        return false;
    }
    const size_t total = _samples.size();
    size_t to = static_cast<size_t>(offsetFrames) * static_cast<size_t>(_channels);
    for (const float value : data) {
        _samples[to] = value;
        to = to + 1 == total ? 0 : to + 1;
    }
    std::lock_guard lock(_playbackMutex);
    _playback.reset(); // voices playing the old data keep it until they let go
    return true;
}

std::shared_ptr<AudioSampleData> AudioClip::PlaybackData(int32_t rate) const {
    std::lock_guard lock(_playbackMutex);
    if (_frames == 0) {
        return nullptr;
    }
    if (_playback == nullptr || _playback->rate != rate) {
        try {
            _playback = AudioResampler::ToStereo(_samples.data(), _frames, _channels, _frequency, rate);
        } catch (const std::bad_alloc&) {
            _playback.reset();
        }
    }
    return _playback;
}

} // namespace Engine
