/*
 * Fills a function table with fakes that log their arguments and return preset answers, then
 * installs it in the binding so that calls through the facade land here. The fakes are captureless
 * lambdas, as plain function pointers require, so the log and the answers live in one process-wide
 * state behind a mutex. Recorded calls are logged first and answered under a second lock. Tests
 * call Install, adjust the answers, run their code, then read copies of the log.
 */
#include "audio/testing/RecordingTolAudio.h"

#include "engine/tasks/ThreadPool.h"

namespace Tolvex::Audio::Testing {
namespace {

struct FakeState {
    std::mutex mutex;
    std::vector<RecordingTolAudio::Call> calls;
    // Survives until changed or until the next Install, which restores these defaults for every
    // answer.
    bool createResult = true;
    bool createAudioFails = false;
    double dspTime = 0;
    int32_t playResult = -1;
    // Install leaves this alone, so handles from an earlier test are never handed out again.
    std::uintptr_t nextHandle = 1;
};

FakeState& State() {
    static FakeState state;
    return state;
}

// Takes the mutex itself, and std::mutex is not recursive: a fake must call this before it locks
// the state, or it deadlocks. The worker flag is read here because this still runs on the caller's
// thread.
void Record(std::string name, std::vector<double> args, std::vector<float> samples = {}) {
    std::lock_guard lock(State().mutex);
    State().calls.push_back(
        {std::move(name), std::move(args), std::move(samples), ::Engine::ThreadPool::IsWorkerThread()});
}

double H(TolAudioHandle handle) {
    return static_cast<double>(RecordingTolAudio::Id(handle));
}

// A set result wins, cut to 16 bits: 65535 answers "no voice". Otherwise a request for 5 gets 5,
// and 0xFFFF gets 0x8000, the first number outside the caller-named range.
uint16_t PlayAnswer(uint16_t channel) {
    std::lock_guard lock(State().mutex);
    if (State().playResult >= 0) {
        return static_cast<uint16_t>(State().playResult);
    }
    return channel == 0xFFFF ? 0x8000 : channel;
}

// A failure uses up no number, so the next success continues the sequence.
TolAudioHandle NewHandle() {
    std::lock_guard lock(State().mutex);
    if (State().createAudioFails) {
        return nullptr;
    }
    return reinterpret_cast<TolAudioHandle>(State().nextHandle++);
}

} // namespace

void RecordingTolAudio::Install() {
    {
        // The lock ends with this block, before the new table is published; the first call through
        // it then finds an empty log.
        std::lock_guard lock(State().mutex);
        State().calls.clear();
        State().createResult = true;
        State().createAudioFails = false;
        State().dspTime = 0;
        State().playResult = -1;
    }
    // Every entry has to be filled: one left null would be bound from the real library on first
    // use.
    TolAudioFunctions f;
    f.Create = [](int32_t rate) -> int32_t {
        Record("Create", {static_cast<double>(rate)});
        std::lock_guard lock(State().mutex);
        return State().createResult ? 1 : 0;
    };
    f.Destroy = []() -> int32_t {
        Record("Destroy", {});
        return 1;
    };
    f.IsValid = []() -> int32_t {
        Record("IsValid", {});
        return 1;
    };
    f.Pause = [](int32_t paused) { Record("Pause", {static_cast<double>(paused)}); };
    // Does not follow Pause: the answer stays 0 after Pause(1).
    f.IsPaused = []() -> int32_t {
        Record("IsPaused", {});
        return 0;
    };
    f.CreateAudio = []() -> TolAudioHandle {
        Record("CreateAudio", {});
        return NewHandle();
    };
    f.CreateAudioWithData = [](const float* samples, int32_t count, int32_t rate) -> TolAudioHandle {
        std::vector<float> data;
        if (samples != nullptr && count > 0) {
            // The count is in stereo frames, so 3 frames copy 6 floats. Widening before the
            // multiplication avoids 32-bit overflow, and copying lets the caller free its buffer
            // after the call.
            data.assign(samples, samples + static_cast<size_t>(count) * 2);
        }
        Record("CreateAudioWithData", {static_cast<double>(count), static_cast<double>(rate)}, std::move(data));
        return NewHandle();
    };
    f.ReleaseAudio = [](TolAudioHandle audio) -> int32_t {
        Record("ReleaseAudio", {H(audio)});
        return 1;
    };
    f.ReleaseAllAudio = []() -> int32_t {
        Record("ReleaseAllAudio", {});
        return 1;
    };
    // Only the frame count and rate are logged; the sample data is ignored.
    f.LoadAudio = [](TolAudioHandle audio, const float*, int32_t count, int32_t rate) -> int32_t {
        Record("LoadAudio", {H(audio), static_cast<double>(count), static_cast<double>(rate)});
        return 1;
    };
    f.TestAudio = [](TolAudioHandle audio) -> int32_t {
        Record("TestAudio", {H(audio)});
        return audio == nullptr ? 0 : 1000;
    };
    // The float volume widens to double in the log, so 0.1f is not equal to 0.1 there.
    f.Play = [](TolAudioHandle audio, float volume, uint16_t mixer, uint16_t channel) -> uint16_t {
        Record("Play", {H(audio), volume, static_cast<double>(mixer), static_cast<double>(channel)});
        return PlayAnswer(channel);
    };
    f.PlayScheduled = [](TolAudioHandle audio, double time, float volume, uint16_t mixer,
                         uint16_t channel) -> uint16_t {
        Record("PlayScheduled", {H(audio), time, volume, static_cast<double>(mixer), static_cast<double>(channel)});
        return PlayAnswer(channel);
    };
    f.PlayDelayed = [](TolAudioHandle audio, double delay, float volume, uint16_t mixer, uint16_t channel) -> uint16_t {
        Record("PlayDelayed", {H(audio), delay, volume, static_cast<double>(mixer), static_cast<double>(channel)});
        return PlayAnswer(channel);
    };
    f.Stop = [](uint16_t mixer, uint16_t channel) -> uint16_t {
        Record("Stop", {static_cast<double>(mixer), static_cast<double>(channel)});
        return channel;
    };
    f.SetVolume = [](uint16_t mixer, uint16_t channel, float volume) -> int32_t {
        Record("SetVolume", {static_cast<double>(mixer), static_cast<double>(channel), volume});
        return 1;
    };
    // Independent of SetVolume and absent from the log.
    f.GetVolume = [](uint16_t, uint16_t) -> float { return 1.0f; };
    f.SetMixerVolume = [](uint16_t mixer, float volume) -> int32_t {
        Record("SetMixerVolume", {static_cast<double>(mixer), volume});
        return 1;
    };
    f.GetMixerVolume = [](uint16_t) -> float { return 1.0f; };
    // The clock is read many times a frame: not recorded.
    f.GetOutputDSPTime = []() -> double {
        std::lock_guard lock(State().mutex);
        return State().dspTime;
    };
    f.GetOutputBufferSize = []() -> double { return 0.005; };
    f.GetOutputBufferPadding = []() -> double { return 0.005; };
    f.GetOutputLatencyMeasured = []() -> double { return 0.01; };
    f.IsLowLatency = []() -> int32_t { return 1; };
    f.SetDebugLogFunction = [](void (*)(const char*)) { Record("SetDebugLogFunction", {}); };
    TolAudioBinding::Install(f);
}

std::vector<RecordingTolAudio::Call> RecordingTolAudio::Calls() {
    std::lock_guard lock(State().mutex);
    return State().calls;
}

std::vector<RecordingTolAudio::Call> RecordingTolAudio::CallsOf(const std::string& name) {
    std::vector<Call> out;
    for (Call& call : Calls()) {
        if (call.name == name) {
            // Moving is fine because Calls returned a copy; the shared log keeps its entries.
            out.push_back(std::move(call));
        }
    }
    return out;
}

size_t RecordingTolAudio::Count(const std::string& name) {
    return CallsOf(name).size();
}

void RecordingTolAudio::ClearCalls() {
    std::lock_guard lock(State().mutex);
    State().calls.clear();
}

void RecordingTolAudio::SetCreateResult(bool result) {
    std::lock_guard lock(State().mutex);
    State().createResult = result;
}

// Governs both CreateAudio and CreateAudioWithData; failed attempts are still logged.
void RecordingTolAudio::SetCreateAudioFails(bool fails) {
    std::lock_guard lock(State().mutex);
    State().createAudioFails = fails;
}

// The clock stands still between calls, so a test moves time itself.
void RecordingTolAudio::SetDspTime(double seconds) {
    std::lock_guard lock(State().mutex);
    State().dspTime = seconds;
}

void RecordingTolAudio::SetPlayResult(int32_t channel) {
    std::lock_guard lock(State().mutex);
    State().playResult = channel;
}

} // namespace Tolvex::Audio::Testing
