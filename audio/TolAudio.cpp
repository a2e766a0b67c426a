/*
 * Wraps the native audio functions in typed calls and ties the output's life to the engine's.
 * LoadForEngine chooses the device, creates the output and subscribes to quit and focus changes;
 * UnloadForEngine removes those listeners and destroys the output. On a manual device no hardware
 * pulls the sound, so AdvanceManualOutput renders the frames that the stepped time calls for.
 * Clips take their own path: read on the main thread, widened to stereo on a worker, then passed
 * to the native side. The facade's state is one shared object without a lock.
 */
#include "audio/TolAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/host/HeadlessHost.h"
#include "engine/tasks/SwitchTo.h"

namespace Tolvex::Audio {
namespace {

// Holds what a static reset must return to its defaults. A stepHook of 0 means that no hook is
// registered.
struct FacadeState {
    bool loadedForEngine = false;
    bool debugLogEnabled = false;
    // The application listeners added by each LoadForEngine (quit, focus), newest last; UnloadForEngine removes the
    // newest pair.
    std::vector<std::pair<int, int>> subscriptions;
    // On the manual device (headless runs) the output moves with the frame step: seconds stepped since the output
    // was made, and the frames rendered for them.
    bool manual = false;
    bool followsFrames = false;
    double manualSeconds = 0;
    int64_t manualFrames = 0;
    int stepHook = 0;
    // Sees every block the manual device renders (tests read the output through it).
    std::function<void(const float*, int)> manualListener;
};

// Creates the state on first use and registers how to reset it; later calls return the same
// object.
FacadeState& State() {
    static FacadeState& state =
        ::Engine::StaticReset::MakeState<FacadeState>("Tolvex::Audio::TolAudio", [](FacadeState& facade) {
            // The hook is removed before the state is overwritten, since its id is stored only
            // there.
            if (facade.stepHook != 0) {
                ::Engine::HeadlessHost::RemoveStepHook(facade.stepHook);
            }
            facade = FacadeState{};
        });
    return state;
}

} // namespace

// The output clock (and with it every sequencer's play time) advances by exactly the step.
void TolAudio::AdvanceManualOutput(double step) {
    FacadeState& state = State();
    // Written as !(step > 0) so that NaN is turned away along with zero and negative steps.
    if (!state.loadedForEngine || !state.manual || !(step > 0)) {
        return;
    }
    using Render = int32_t (*)(float*, int32_t);
    // Looked up once per process, and a null result is kept too. Without the symbol the function
    // returns before counting the step, so no backlog of frames builds up.
    static const auto render = reinterpret_cast<Render>(TolAudioBinding::Symbol("TolAudio_Manual_Render"));
    if (render == nullptr) {
        return;
    }
    constexpr int kBlock = 1024;
    // Two floats per frame, for interleaved stereo. The buffer is reused for every block.
    static std::vector<float> scratch(2 * kBlock);
    state.manualSeconds += step;
    const int rate = ::Engine::AudioSettings::outputSampleRate();
    // Frames come from the total time, not from each step, so rounding errors do not add up. At a
    // rate of 44100, a step of 1/144 s is 306.25 frames: four steps render 1225 frames in all,
    // where rounding each step would give 1224.
    int64_t due = std::llround(state.manualSeconds * rate) - state.manualFrames;
    while (due > 0) {
        // Splits what is due to fit the buffer: 2500 frames become blocks of 1024, 1024 and 452.
        const int frames = static_cast<int>(std::min<int64_t>(due, kBlock));
        render(scratch.data(), frames);
        if (state.manualListener) {
            // The next block overwrites these samples, so a listener that needs them later must
            // copy them during the call.
            state.manualListener(scratch.data(), frames);
        }
        state.manualFrames += frames;
        due -= frames;
    }
}

// An empty function turns listening off. A static reset drops the listener as well.
void TolAudio::SetManualOutputListener(std::function<void(const float* frames, int count)> listener) {
    State().manualListener = std::move(listener);
}

namespace {

constexpr uint16_t ToC(TolAudio::Mixer mixer) {
    return static_cast<uint16_t>(mixer);
}

} // namespace

bool TolAudio::IsLoadedForEngine() {
    return State().loadedForEngine;
}
bool TolAudio::IsDebugLogEnabled() {
    return State().debugLogEnabled;
}

// In these wrappers the first call fetches the native function and the second pair of parentheses
// invokes it. Native results that mean success or a state are integers, and anything but 0 becomes
// true.
bool TolAudio::Create(int32_t sampleRate) {
    return TolAudioBinding::Create()(sampleRate) != 0;
}
bool TolAudio::Destroy() {
    return TolAudioBinding::Destroy()() != 0;
}
bool TolAudio::IsValid() {
    return TolAudioBinding::IsValid()() != 0;
}
bool TolAudio::Paused() {
    return TolAudioBinding::IsPaused()() != 0;
}
void TolAudio::SetPaused(bool paused) {
    TolAudioBinding::Pause()(paused ? 1 : 0);
}
TolAudio::Handle TolAudio::CreateAudio() {
    return TolAudioBinding::CreateAudio()();
}

// sampleCount is the number of frames, not of floats: CreateAudioFromClipAsync passes a stereo
// buffer of twice that many values.
TolAudio::Handle TolAudio::CreateAudioWithData(const float* samples, int32_t sampleCount, int32_t sampleRate) {
    return TolAudioBinding::CreateAudioWithData()(samples, sampleCount, sampleRate);
}

bool TolAudio::ReleaseAudio(Handle audio) {
    return TolAudioBinding::ReleaseAudio()(audio) != 0;
}
bool TolAudio::ReleaseAllAudio() {
    return TolAudioBinding::ReleaseAllAudio()() != 0;
}

bool TolAudio::LoadAudio(Handle audio, const float* samples, int32_t sampleCount, int32_t sampleRate) {
    return TolAudioBinding::LoadAudio()(audio, samples, sampleCount, sampleRate) != 0;
}

int32_t TolAudio::TestAudio(Handle audio) {
    return TolAudioBinding::TestAudio()(audio);
}

// The returned channel wraps the native call's answer, not the channel asked for, so the caller
// should keep the returned one to address the voice later.
TolAudio::Channel TolAudio::Play(Handle audio, float volume, Mixer mixer, Channel channel) {
    return Channel(TolAudioBinding::Play()(audio, volume, ToC(mixer), channel.index));
}

// Takes a moment on the output clock, whereas PlayDelayed takes a span counted from now.
TolAudio::Channel TolAudio::PlayScheduled(Handle audio, double scheduledDspTime, float volume, Mixer mixer,
                                          Channel channel) {
    return Channel(TolAudioBinding::PlayScheduled()(audio, scheduledDspTime, volume, ToC(mixer), channel.index));
}

TolAudio::Channel TolAudio::PlayDelayed(Handle audio, double delay, float volume, Mixer mixer, Channel channel) {
    return Channel(TolAudioBinding::PlayDelayed()(audio, delay, volume, ToC(mixer), channel.index));
}

TolAudio::Channel TolAudio::Stop(Mixer mixer, Channel channel) {
    return Channel(TolAudioBinding::Stop()(ToC(mixer), channel.index));
}

bool TolAudio::SetVolume(Mixer mixer, Channel channel, float volume) {
    return TolAudioBinding::SetVolume()(ToC(mixer), channel.index, volume) != 0;
}

float TolAudio::GetVolume(Mixer mixer, Channel channel) {
    return TolAudioBinding::GetVolume()(ToC(mixer), channel.index);
}

bool TolAudio::SetMixerVolume(Mixer mixer, float volume) {
    return TolAudioBinding::SetMixerVolume()(ToC(mixer), volume) != 0;
}

float TolAudio::GetMixerVolume(Mixer mixer) {
    return TolAudioBinding::GetMixerVolume()(ToC(mixer));
}
double TolAudio::OutputBufferSize() {
    return TolAudioBinding::GetOutputBufferSize()();
}
double TolAudio::OutputBufferPadding() {
    return TolAudioBinding::GetOutputBufferPadding()();
}
double TolAudio::OutputLatency() {
    return TolAudioBinding::GetOutputLatencyMeasured()();
}
bool TolAudio::IsLowLatency() {
    return TolAudioBinding::IsLowLatency()() != 0;
}
void TolAudio::SetDebugLogFunction(Logger logger) {
    TolAudioBinding::SetDebugLogFunction()(logger);
}

bool TolAudio::LoadForEngine() {
    FacadeState& state = State();
    // Without a sound card (the engine's audio renders on demand) the native output renders on demand too, one
    // headless frame step per frame. A caller that chose the manual device itself (TOLAUDIO_DEVICE) renders it.
    ::Engine::AudioSettings::mixer();
    // Whether this process's device variable was set here (it outlives every reset of the facade).
    static bool deviceSetHere = false;
    // Read before the variable may be set below, so null here means that nothing had chosen a
    // device yet.
    const char* chosen = std::getenv("TOLAUDIO_DEVICE");
    // On the engine's manual device, an unset variable, or one set here by an earlier load, means
    // the output follows the frame steps. A value set from outside does not, even if it is also
    // "manual". Without deviceSetHere, a reload would take its own earlier setting for an outside
    // choice and stop following.
    state.followsFrames = (chosen == nullptr || deviceSetHere) && ::Engine::AudioSettings::usingManualDevice();
    if (state.followsFrames && chosen == nullptr) {
        setenv("TOLAUDIO_DEVICE", "manual", 0);
        deviceSetHere = true;
    }
    // Read again because the variable may have just been set. An outside choice of "manual" gives
    // manual without followsFrames: the output then renders only when AdvanceManualOutput is
    // called directly.
    const char* device = std::getenv("TOLAUDIO_DEVICE");
    state.manual = device != nullptr && std::strcmp(device, "manual") == 0;
    // Seconds and frames restart together. Clearing just one would make the next step render a
    // huge backlog, or nothing until the time caught up.
    state.manualSeconds = 0;
    state.manualFrames = 0;
    // The hook outlives UnloadForEngine, so a reload must not add a second one, or each frame step
    // would be rendered twice. For the same reason the hook checks followsFrames when it runs, not
    // when it is added.
    if (state.followsFrames && state.stepHook == 0) {
        state.stepHook = ::Engine::HeadlessHost::AddStepHook([](double step) {
            if (State().followsFrames) {
                TolAudio::AdvanceManualOutput(step);
            }
        });
    }
    // On failure no listener has been added and loadedForEngine is still false, so a step hook
    // registered above has no effect: AdvanceManualOutput returns at once.
    if (!Create(::Engine::AudioSettings::outputSampleRate())) {
        ::Engine::Debug::LogError(state.debugLogEnabled
                                      ? "Cannot create TolAudio."
                                      : "Cannot create TolAudio. Enable debug logging on native plugin to see more "
                                        "details.");
        return false;
    }
    const int quit = ::Engine::Application::AddQuittingListener([] { UnloadForEngine(); });
    const int focus = ::Engine::Application::AddFocusChangedListener([](bool focused) { OnFocusChanged(focused); });
    state.subscriptions.emplace_back(quit, focus);
    ::Engine::Debug::Log("TolAudio created.");
    state.loadedForEngine = true;
    return true;
}

void TolAudio::UnloadForEngine() {
    FacadeState& state = State();
    // Makes a repeated call harmless, such as the quit listener firing when the output is already
    // unloaded.
    if (!state.loadedForEngine) {
        return;
    }
    // Listeners go before the output does, so that a focus change cannot reach a destroyed output.
    if (!state.subscriptions.empty()) {
        const auto [quit, focus] = state.subscriptions.back();
        state.subscriptions.pop_back();
        ::Engine::Application::RemoveListener(quit);
        ::Engine::Application::RemoveListener(focus);
    }
    Destroy();
    ::Engine::Debug::Log("TolAudio destroyed.");
    state.loadedForEngine = false;
}

bool TolAudio::ReloadForEngine() {
    // Does nothing when no output is loaded, so a reload also serves as a first load.
    UnloadForEngine();
    return LoadForEngine();
}

// Follows the focus alone: gaining it unpauses the output, whatever paused it before.
void TolAudio::OnFocusChanged(bool focused) {
    SetPaused(!focused);
}

::Engine::Task<TolAudio::Handle> TolAudio::CreateAudioFromClipAsync(std::shared_ptr<::Engine::AudioClip> clip) {
    // The clip is read on the main thread. Its state is checked after the switch, because it may
    // have been destroyed while this task waited. Each failure below gives the null handle instead
    // of an error.
    co_await ::Engine::SwitchToMainThread();
    if (clip == nullptr || !clip->IsAlive()) {
        co_return NullAudio();
    }
    const int channels = clip->channels();
    const int frames = clip->samples();
    const int frequency = clip->frequency();
    if (channels != 1 && channels != 2) {
        co_return NullAudio();
    }
    // Both factors are widened before multiplying, so a long clip does not overflow int.
    std::vector<float> samples(static_cast<size_t>(channels) * static_cast<size_t>(frames));
    if (!clip->GetData(samples, 0)) {
        co_return NullAudio();
    }
    // The clip belongs to the main thread; only its copied samples go on.
    clip.reset();

    co_await ::Engine::SwitchToThreadPool();
    // Mono is widened by writing each value to both sides: a, b becomes a, a, b, b.
    if (channels == 1) {
        std::vector<float> stereo(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            stereo[2 * i] = samples[i];
            stereo[2 * i + 1] = samples[i];
        }
        samples = std::move(stereo);
    }
    // frames counts per channel, so widening leaves it unchanged: a mono clip of 3 frames now has
    // 6 floats and still passes 3.
    co_return CreateAudioWithData(samples.data(), frames, frequency);
}

} // namespace Tolvex::Audio
