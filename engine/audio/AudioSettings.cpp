/*
 * Keeps one mixer and its output device behind a single locked state, opening them together when
 * first needed and closing them together. Rendering by hand and asking for the mixer both open on
 * demand, while Reset closes and reopens with another configuration. The mixer publishes its time
 * into a clock that outlives it, so the next mixer can carry on from there. Each closing raises a
 * generation number, by which holders of voices learn that theirs are gone.
 */
#include "engine/audio/AudioSettings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

struct OutputState {
    // Recursive because RenderManual and AdvanceManual hold it while calling mixer(), which locks
    // it again.
    std::recursive_mutex mutex;
    AudioConfiguration configuration;
    bool manual = false;
    bool manualChosen = false; // UseManualDevice was called; else the setting decides
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<AudioDevice> device;
    // Once set, mixer() returns null at once instead of trying the device again at each call.
    bool openFailed = false;
    uint64_t generation = 1;
    double manualSeconds = 0;
    std::vector<float> scratch;
    std::atomic<double> clock{0.0};
};

OutputState& State();

// The device goes before the mixer because it was opened on a reference to it. The clock keeps its
// value, but the manual time returns to 0, as the next mixer counts its frames from 0.
void CloseLocked(OutputState& state) {
    state.device.reset(); // the callback has returned for good after this
    state.mixer.reset();
    state.manualSeconds = 0;
    ++state.generation;
}

OutputState& State() {
    // Closing comes first, so that the old mixer can no longer publish over the zeroed clock.
    static OutputState& state = StaticReset::MakeState<OutputState>("Engine::AudioSettings", [](OutputState& s) {
        std::lock_guard lock(s.mutex);
        CloseLocked(s);
        s.configuration = AudioConfiguration{};
        s.manualChosen = false;
        s.openFailed = false;
        s.clock.store(0.0);
    });
    return state;
}

bool OpenLocked(OutputState& state) {
    const bool manual =
        state.manualChosen ? state.manual : Config::GetString("AudioDevice", "") == std::string("manual");
    // Passing the current clock as the base keeps dspTime from going back: after 10 s, frame 0 of
    // the new mixer stands at 10 s. Mixer and device stay local until both exist, so a failed
    // opening leaves the state without either.
    auto mixer = std::make_unique<AudioMixer>(state.configuration.sampleRate, &state.clock, state.clock.load());
    std::string error;
    auto device = AudioDevice::Open(*mixer, manual, state.configuration.dspBufferSize, error);
    if (device == nullptr) {
        Debug::LogError("Cannot open the audio device: " + error);
        return false;
    }
    state.mixer = std::move(mixer);
    state.device = std::move(device);
    return true;
}

bool Valid(const AudioConfiguration& configuration) {
    return configuration.sampleRate >= 8000 && configuration.sampleRate <= 192000 &&
           configuration.dspBufferSize >= 16 && configuration.dspBufferSize <= 16384;
}

} // namespace

int AudioSettings::outputSampleRate() {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    return state.configuration.sampleRate;
}

double AudioSettings::dspTime() {
    return State().clock.load(std::memory_order_acquire);
}

AudioConfiguration AudioSettings::GetConfiguration() {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    return state.configuration;
}

bool AudioSettings::Reset(const AudioConfiguration& configuration) {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    // Checked before closing, so a refused configuration leaves the running sound alone.
    if (!Valid(configuration)) {
        Debug::LogError("Invalid audio configuration: " + std::to_string(configuration.sampleRate) + " Hz, " +
                        std::to_string(configuration.dspBufferSize) + " frames");
        return false;
    }
    const AudioConfiguration before = state.configuration;
    CloseLocked(state);
    state.configuration = configuration;
    state.openFailed = false;
    if (OpenLocked(state)) {
        return true;
    }
    state.configuration = before;
    // Even when the earlier configuration opens again, its voices are gone and the generation has
    // moved on.
    state.openFailed = !OpenLocked(state);
    return false;
}

AudioMixer* AudioSettings::mixer() {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.mixer == nullptr && !state.openFailed) {
        state.openFailed = !OpenLocked(state);
    }
    return state.mixer.get();
}

uint64_t AudioSettings::deviceGeneration() {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    return state.generation;
}

void AudioSettings::UseManualDevice(bool manual) {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    state.manual = manual;
    state.manualChosen = true;
}

bool AudioSettings::usingManualDevice() {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    return state.device != nullptr && state.device->manual();
}

int AudioSettings::RenderManual(float* out, int frames) {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    mixer();
    if (state.device == nullptr || !state.device->manual() || out == nullptr || frames <= 0) {
        return 0;
    }
    state.mixer->Render(out, frames);
    // Brings the manual time level with the frames rendered; left behind, it would make the next
    // AdvanceManual render too little.
    state.manualSeconds = static_cast<double>(state.mixer->framesRendered()) / state.mixer->rate();
    return frames;
}

void AudioSettings::AdvanceManual(double seconds) {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    mixer();
    // Written as a negated comparison so that NaN is turned away too.
    if (state.device == nullptr || !state.device->manual() || !(seconds > 0)) {
        return;
    }
    state.manualSeconds += seconds;
    constexpr int kBlock = 1024;
    state.scratch.resize(kBlock * 2);
    AudioMixer& mix = *state.mixer;
    // Rounding the running total instead of each step keeps errors from adding up: at 48000 Hz,
    // three steps of 1/144 s render 333, 334 and 333 frames, 1000 in all.
    int64_t due = std::llround(state.manualSeconds * mix.rate()) - mix.framesRendered();
    while (due > 0) {
        const int frames = static_cast<int>(std::min<int64_t>(due, kBlock));
        mix.Render(state.scratch.data(), frames);
        due -= frames;
    }
}

void AudioSettings::Shutdown() {
    OutputState& state = State();
    std::lock_guard lock(state.mutex);
    CloseLocked(state);
    state.openFailed = false;
}

} // namespace Engine
