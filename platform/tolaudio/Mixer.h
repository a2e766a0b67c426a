#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioCommandRing.h"
#include "engine/audio/PcmBuffer.h"

namespace TolAudio {

using Engine::PcmBuffer;

constexpr uint16_t kAutoChannel = 0xFFFF;
constexpr uint16_t kFirstAutoChannel = 0x8000;
constexpr int kAutoChannelCount = kAutoChannel - kFirstAutoChannel; // 0x8000 ... 0xFFFE
constexpr uint16_t kMixerCount = 2;

// One request from a caller's thread to the audio thread.
struct Command {
    enum class Kind : uint8_t { Play, Stop, SetVolume };
    Kind kind = Kind::Stop;
    bool startNow = false; // Play: at the first frame of the next block, else at startFrame
    uint16_t mixer = 0;
    uint16_t channel = 0;
    float volume = 1.0f;
    uint32_t claim = 0;          // Play on an automatic channel: the claim it holds, released when the voice ends
    int64_t startFrame = 0;      // Play: absolute output frame of the sound's first frame
    PcmBuffer* buffer = nullptr; // Play: one voice use already counted by the sender
};

// The voices of one output and its clock. Callers' threads queue commands (one at a time, under the library's
// control lock); the audio thread applies them at the start of each block and mixes. Render never locks, allocates
// or frees: voices hold counted raw pointers, and buffers are freed elsewhere once no voice uses them.
class Mixer {
public:
    static constexpr int kMaxVoices = 512;
    static constexpr size_t kQueueCapacity = 4096;

    Mixer(int32_t rate, const std::atomic<float>* mixerGains, std::atomic<double>* publishedClock);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Caller side. Push is false when the queue is full; the command's counted use then stays with the caller.
    bool Push(const Command& command);
    // Claims a free automatic channel, going round so that a channel is not handed out again soon; 0xFFFF when every
    // one is in use. A claim lasts until the voice that holds it has ended.
    uint16_t ClaimAutoChannel(uint32_t claim);
    // Claims an automatic channel that the caller named, taking it over from a voice that may still hold it.
    void TakeAutoChannel(uint16_t channel, uint32_t claim);
    void ReleaseClaim(uint16_t channel, uint32_t claim);
    int64_t framesRendered() const { return _frames.load(std::memory_order_acquire); }
    int32_t rate() const { return _rate; }

    // Audio side: overwrites out with the next `frames` stereo frames and advances the clock.
    void Render(float* out, int32_t frames);
    // After the audio side has stopped for good: drops the queued commands and the voices.
    void Drain();

private:
    struct Voice {
        PcmBuffer* buffer = nullptr;
        int64_t start = 0;
        float volume = 1.0f;
        uint16_t mixer = 0;
        uint16_t channel = 0;
        uint32_t claim = 0;
    };

    void Apply(const Command& command, int64_t blockStart);
    int FindVoice(uint16_t mixer, uint16_t channel) const;
    void Forget(const Command& command);
    void EndVoice(int index);

    const int32_t _rate;
    const std::atomic<float>* _mixerGains;
    std::atomic<double>* _publishedClock;
    std::atomic<int64_t> _frames{0};
    Engine::AudioCommandRing<Command, kQueueCapacity> _queue;
    std::array<Voice, kMaxVoices> _voices{};
    int _voiceCount = 0;
    std::unique_ptr<std::atomic<uint32_t>[]> _claims;
    int _nextClaim = 0;
};

} // namespace TolAudio
