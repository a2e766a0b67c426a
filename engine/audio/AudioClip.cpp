/*
 * Builds clips from silence, encoded bytes or sound files, and hands their samples to callers and
 * to the mixer. Encoded input takes one path: the bytes are read through memory callbacks by
 * libsndfile into a Decoded value, which FromDecoded then turns into a clip. Errors travel as
 * exceptions up to Decode and Load, which turn them into null and a message. The clip's sample
 * buffer can be shared with playing voices, so writing goes through a copy when it is, and a
 * converted playback version is cached until the samples change.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>

#include "engine/audio/AudioResampler.h"
#include "engine/resources/Resources.h"

namespace Engine {

namespace {

// Create and DecodeBytes both refuse values outside these limits.
constexpr int kMaxChannels = 32;
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 768000;

// libsndfile reads the file from memory through these.
struct MemoryFile {
    // A view only: the caller's bytes must stay alive for as long as the sound handle is open.
    std::span<const std::byte> bytes;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

// Any whence other than SEEK_CUR and SEEK_END counts from the start. A target equal to the size is
// allowed and means the end of the data; a refused target leaves the position where it was.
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
    // Shortens a read that crosses the end: with 10 bytes, position 8 and count 4, 2 bytes are
    // copied, and the next read returns 0.
    const sf_count_t n = std::clamp<sf_count_t>(size - file->position, 0, count);
    if (n > 0) {
        std::memcpy(out, file->bytes.data() + file->position, static_cast<size_t>(n));
        file->position += n;
    }
    return n;
}

// The data is opened with SFM_READ, so this only fills the callback table and reports nothing
// written.
sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

std::vector<std::byte> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> result(bytes.size());
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) {
        std::memcpy(result.data(), bytes.data(), bytes.size());
    }
    return result;
}

} // namespace

// Needs a positive channel count, which the factories check, because the frame count divides by
// it. That count is taken before the body moves the samples away.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : Object(std::move(name)), _channels(channels), _frequency(frequency),
      _frames(static_cast<int>(samples.size() / static_cast<size_t>(channels))), _loadState(AudioDataLoadState::Loaded),
      _data(std::make_shared<PcmBuffer>()) {
    _data->frames = _frames;
    _data->rate = frequency;
    _data->samples = std::move(samples);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    // Dividing the limit instead of multiplying the sizes avoids int overflow: with 2 channels up
    // to 1073741823 frames pass. The earlier test for channels <= 0 keeps the division valid.
    if (lengthSamples <= 0 || channels <= 0 || channels > kMaxChannels || frequency < kMinFrequency ||
        frequency > kMaxFrequency || lengthSamples > std::numeric_limits<int>::max() / channels) {
        return nullptr;
    }
    std::vector<float> samples(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

AudioClip::Decoded AudioClip::DecodeBytes(std::span<const std::byte> bytes) {
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (sound == nullptr) {
        throw std::runtime_error(std::string("unreadable sound data: ") + sf_strerror(nullptr));
    }
    // Closes the handle on each way out, including the throws below. It is declared after file and
    // io, so it is destroyed before them while the callbacks can still use them.
    struct Closer {
        SNDFILE* sound;
        ~Closer() { sf_close(sound); }
    } closer{sound};
    if (info.channels <= 0 || info.channels > kMaxChannels || info.samplerate < kMinFrequency ||
        info.samplerate > kMaxFrequency) {
        throw std::runtime_error("unsupported channel count or sample rate");
    }
    if (info.frames <= 0 || info.frames > std::numeric_limits<int>::max() / info.channels) {
        throw std::runtime_error("empty or too long sound");
    }
    Decoded decoded;
    decoded.channels = info.channels;
    decoded.frequency = info.samplerate;
    decoded.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // Some formats (MP3, OGG) only know their length approximately: keep what was actually decoded.
    const sf_count_t read = sf_readf_float(sound, decoded.samples.data(), info.frames);
    if (read <= 0) {
        throw std::runtime_error(std::string("cannot decode the sound: ") + sf_strerror(sound));
    }
    // The read count is in frames, so it is scaled by the channels: 990 of 1000 announced stereo
    // frames shrink the buffer from 2000 to 1980 floats.
    decoded.samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    return decoded;
}

std::shared_ptr<AudioClip> AudioClip::FromDecoded(std::string name, Decoded decoded) {
    if (decoded.channels <= 0 || decoded.samples.empty()) {
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), decoded.channels, decoded.frequency, std::move(decoded.samples)));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const std::byte> bytes, std::string* error) {
    try {
        return FromDecoded(std::move(name), DecodeBytes(bytes));
    } catch (const std::exception& e) {
        // Written only on failure; after a success the string keeps its old content, so callers
        // should test the returned pointer.
        if (error != nullptr) {
            *error = e.what();
        }
        return nullptr;
    }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    try {
        return FromDecoded(path.stem().string(), DecodeBytes(ReadFile(path)));
    } catch (const std::exception& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return nullptr;
    }
}

void AudioClip::RegisterAssetType() {
    Resources::RegisterLoader<AudioClip>(
        "AudioClip", {".wav", ".ogg", ".flac", ".mp3"}, [](const AssetFile& file) -> AssetFactory {
            // Reading and decoding happen here, and the engine object is made only when the
            // returned factory runs. A decoding error is thrown from this step, not from the
            // factory.
            auto decoded = std::make_shared<Decoded>(DecodeBytes(ReadFile(file.file)));
            // The samples are moved out of the shared value, so the factory can make a clip once;
            // a second call would find no samples and return null.
            return [decoded, name = file.file.stem().string()] { return FromDecoded(name, std::move(*decoded)); };
        });
}

bool AudioClip::GetData(std::span<float> data, int offsetFrames) const {
    if (_loadState != AudioDataLoadState::Loaded || _frames == 0 || offsetFrames < 0 || offsetFrames >= _frames) {
        return false;
    }
    const std::vector<float>& samples = _data->samples;
    // Offsets count frames while the buffer counts single samples. In a stereo clip of 4 frames,
    // offset 3 starts at sample 6, and reading 4 values gives samples 6, 7, 0 and 1.
    size_t from = static_cast<size_t>(offsetFrames) * static_cast<size_t>(_channels);
    for (float& value : data) {
        value = samples[from];
        from = from + 1 == samples.size() ? 0 : from + 1;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetFrames) {
    if (_loadState != AudioDataLoadState::Loaded || _frames == 0 || offsetFrames < 0 || offsetFrames >= _frames) {
        return false;
    }
    if (_data.use_count() > 1) {
        // Voices may be reading the current data: write into a copy and let them finish with the old one.
        auto copy = std::make_shared<PcmBuffer>();
        copy->frames = _data->frames;
        copy->rate = _data->rate;
        copy->samples = _data->samples;
        _data = std::move(copy);
    }
    std::vector<float>& samples = _data->samples;
    size_t to = static_cast<size_t>(offsetFrames) * static_cast<size_t>(_channels);
    for (const float value : data) {
        samples[to] = value;
        to = to + 1 == samples.size() ? 0 : to + 1;
    }
    // The cached conversion was made from the old samples. Dropping it makes PlaybackData convert
    // again, while voices that hold it keep their own reference.
    _playback.reset();
    return true;
}

std::shared_ptr<PcmBuffer> AudioClip::PlaybackData(int32_t rate) const {
    if (_frames == 0) {
        return nullptr;
    }
    if (_channels == 2 && _frequency == rate) {
        return _data;
    }
    // Only one converted version is kept, so asking for another rate replaces it. When memory runs
    // out the cache stays empty, null is returned and the next call tries again.
    if (_playback == nullptr || _playback->rate != rate) {
        try {
            _playback = AudioResampler::ToStereo(_data->samples.data(), _frames, _channels, _frequency, rate);
        } catch (const std::bad_alloc&) {
            _playback.reset();
        }
    }
    return _playback;
}

} // namespace Engine
