#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "audio/TolAudioBinding.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AudioClip;
}

namespace Tolvex::Audio {

// The game's door to the native low-latency output library: its entry points one to one (bound by name at run
// time, see TolAudioBinding), the output's life tied to the application (made at start, re-made per gameplay scene,
// paused without focus, destroyed at quit), and the conversion of an engine audio clip into a sound handle.
//
// The library accepts calls from any thread. The facade holds no lock; its flags belong to the main thread.
class TolAudio {
public:
    using Handle = TolAudioHandle;

    // A voice number of the library. 0xFFFF is both "no voice" (as a result) and "let the library choose" (as a
    // request); numbers below 0x8000 are named by the caller.
    struct Channel {
        uint16_t index = 0;

        constexpr Channel() = default;
        // Keeps the low 16 bits (70000 becomes 4464).
        constexpr Channel(int32_t value) : index(static_cast<uint16_t>(value)) {}

        constexpr bool IsValid() const { return index != 0xFFFF; }
        constexpr bool IsInvalid() const { return index == 0xFFFF; }
        constexpr bool IsManualAssignOnly() const { return (index & 0x8000) == 0; }
        constexpr bool operator==(const Channel&) const = default;
    };

    enum class Mixer : uint16_t { Buffered = 0, Instant = 1 };

    // The library's debug log receives lines through a C callback.
    using Logger = void (*)(const char* message);

    TolAudio() = delete;

    static constexpr Handle NullAudio() { return nullptr; }
    static constexpr Channel InvalidChannel() { return Channel(0xFFFF); }
    static constexpr Channel ChannelAutoAssign() { return Channel(0xFFFF); }

    // The output was made by LoadForEngine and not destroyed since.
    static bool IsLoadedForEngine();
    // Chooses the wording of the creation error only.
    static bool IsDebugLogEnabled();

    // The entry points.
    static bool Create(int32_t sampleRate);
    static bool Destroy();
    static bool IsValid();
    static bool Paused();
    static void SetPaused(bool paused);
    static Handle CreateAudio();
    // samples: sampleCount interleaved stereo frames at sampleRate; the library copies them. Null on failure.
    static Handle CreateAudioWithData(const float* samples, int32_t sampleCount, int32_t sampleRate);
    static bool ReleaseAudio(Handle audio);
    static bool ReleaseAllAudio();
    static bool LoadAudio(Handle audio, const float* samples, int32_t sampleCount, int32_t sampleRate);
    static int32_t TestAudio(Handle audio);
    static Channel Play(Handle audio, float volume, Mixer mixer, Channel channel);
    static Channel PlayScheduled(Handle audio, double scheduledDspTime, float volume, Mixer mixer, Channel channel);
    static Channel PlayDelayed(Handle audio, double delay, float volume, Mixer mixer, Channel channel);
    static Channel Stop(Mixer mixer, Channel channel);
    static bool SetVolume(Mixer mixer, Channel channel, float volume);
    static float GetVolume(Mixer mixer, Channel channel);
    static bool SetMixerVolume(Mixer mixer, float volume);
    static float GetMixerVolume(Mixer mixer);
    // The output clock in seconds; cheap enough to read several times a frame.
    static double OutputDSPTime() { return TolAudioBinding::GetOutputDSPTime()(); }
    static double OutputBufferSize();
    static double OutputBufferPadding();
    static double OutputLatency();
    static bool IsLowLatency();

    // Makes the output at the engine's output sample rate and ties it to the application's quit and focus events.
    static bool LoadForEngine();
    // Unties and destroys the output made by LoadForEngine; nothing when it is not loaded.
    static void UnloadForEngine();
    // UnloadForEngine, then LoadForEngine.
    static bool ReloadForEngine();
    // On the manual device (chosen when the engine's own audio renders on demand, or by TOLAUDIO_DEVICE=manual):
    // renders what the output owes for `seconds` more of its clock. Headless hosts call it with every frame step;
    // nothing happens on a sound card.
    static void AdvanceManualOutput(double seconds);
    // Receives each block AdvanceManualOutput renders (`count` interleaved stereo frames), in order, on the caller's
    // thread; an empty function stops it.
    static void SetManualOutputListener(std::function<void(const float* frames, int count)> listener);

    // Turns an engine clip (mono or stereo) into a sound handle: the samples are read on the main thread, converted
    // to stereo and handed to the library on a worker thread. Null for a missing or destroyed clip, another channel
    // count, or data that cannot be read.
    static ::Engine::Task<Handle> CreateAudioFromClipAsync(std::shared_ptr<::Engine::AudioClip> clip);

private:
    static void OnFocusChanged(bool focused);
    static void SetDebugLogFunction(Logger logger);
};

} // namespace Tolvex::Audio
