#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioCommandRing.h"
#include "engine/audio/BiquadFilter.h"
#include "engine/audio/PcmBuffer.h"

namespace Engine {

// The engine's own mixer: a fixed set of voices playing clips (with volume, loop, pause, seek, a start at an exact
// frame and a chain of filters) mixed into stereo float frames at one rate. Callers' threads send commands through a
// lock-free queue (taking turns under a lock); the audio thread applies them at each block and mixes, without
// locking, allocating or freeing. Voices report their position and end back through atomics.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kMaxFilters = 4;
    using VoiceId = uint32_t; // 0: no voice

    struct Start {
        std::shared_ptr<PcmBuffer> data{};
        float volume = 1.0f;
        bool loop = false;
        int64_t position = 0;    // frames into the data
        int64_t startFrame = -1; // absolute mixer frame of the first frame heard; below 0, at the next block
        std::vector<BiquadFilter::Coefficients> filters{};
    };

    // `clockBase` is added to this mixer's own time when it publishes the clock (seconds).
    AudioMixer(int32_t rate, std::atomic<double>* publishedClock = nullptr, double clockBase = 0.0);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Caller side. Start gives 0 when every voice is busy or the data is empty.
    VoiceId Play(const Start& start);
    void Stop(VoiceId voice);
    void StopAll();
    void SetPaused(VoiceId voice, bool paused);
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    void Seek(VoiceId voice, int64_t position);
    void SetFilters(VoiceId voice, std::span<const BiquadFilter::Coefficients> filters);
    // True once the voice was stopped or has played to its end.
    bool HasEnded(VoiceId voice) const;
    // Frames into the data, as far as the audio thread has played (the start position until then).
    int64_t Position(VoiceId voice) const;

    int32_t rate() const { return _rate; }
    // The published clock at this mixer's frame 0, in seconds.
    double clockBase() const { return _clockBase; }
    int64_t framesRendered() const { return _frames.load(std::memory_order_acquire); }

    // Audio side: overwrites out with the next frames and advances the clock.
    void Render(float* out, int frames);
    // After the audio side has stopped for good: drops the queued commands and every voice.
    void Drain();

private:
    struct Command {
        enum class Kind : uint8_t { Play, Stop, Pause, Resume, Volume, Loop, Seek, Filters };
        Kind kind = Kind::Stop;
        uint8_t slot = 0;
        uint8_t filterCount = 0;
        bool loop = false;
        VoiceId id = 0;
        uint32_t serial = 0; // Play, Seek: tells the callers when the new position has been taken
        float volume = 1.0f;
        PcmBuffer* data = nullptr;
        int64_t position = 0;
        int64_t startFrame = -1;
        std::array<BiquadFilter::Coefficients, kMaxFilters> filters{};
    };

    struct Voice {
        VoiceId id = 0;
        PcmBuffer* data = nullptr;
        int64_t position = 0;
        int64_t startFrame = -1;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        int filterCount = 0;
        std::array<BiquadFilter, kMaxFilters> filters{};
    };

    // Per slot, what the audio thread tells the callers: the playing voice's generation and position packed in one
    // value, and the last voice that ended there.
    struct Report {
        std::atomic<uint64_t> progress{0};
        std::atomic<VoiceId> ended{0};
        std::atomic<uint32_t> serial{0};
    };

    static constexpr size_t kQueueCapacity = 1024;
    static constexpr int kChunk = 256;

    static int SlotOf(VoiceId voice) { return static_cast<int>(voice & 0xFF) - 1; }
    static uint64_t GenerationOf(VoiceId voice) { return voice >> 8; }
    static constexpr int kPositionBits = 48;
    bool Owns(VoiceId voice) const;
    // A command for one voice, addressed to its slot.
    static Command VoiceCommand(VoiceId voice, Command::Kind kind);
    void Sweep();
    void Apply(const Command& command);
    void EndVoice(Voice& voice);
    void Publish(const Voice& voice, int slot);
    void MixVoice(Voice& voice, int slot, float* out, int frames, int64_t blockStart);

    const int32_t _rate;
    std::atomic<double>* _publishedClock;
    const double _clockBase;
    std::atomic<int64_t> _frames{0};

    // Caller side, under _mutex.
    mutable std::mutex _mutex;
    std::array<VoiceId, kMaxVoices> _owners{};
    std::array<int64_t, kMaxVoices> _startPositions{}; // where the voice was last put
    std::array<uint32_t, kMaxVoices> _serials{};
    uint32_t _nextSerial = 1;
    uint32_t _nextGeneration = 1;
    std::vector<std::shared_ptr<PcmBuffer>> _held;
    AudioCommandRing<Command, kQueueCapacity> _queue;

    // Audio side.
    std::array<Voice, kMaxVoices> _voices{};
    std::array<float, kChunk * 2> _scratch{};

    std::array<Report, kMaxVoices> _reports{};
};

} // namespace Engine
