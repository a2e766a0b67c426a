#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "audio/TolAudioBinding.h"

namespace Tolvex::Audio::Testing {

// A stand-in for the native output library that records every call, for the tests of the audio engine and of the
// game code above it. Install() puts it behind the facade (the test main's reset puts the library back). Handles are
// counted up from 1; the output clock is whatever the test sets.
class RecordingTolAudio {
public:
    struct Call {
        std::string name;
        std::vector<double> args;   // numbers in C order (handles as their integer value)
        std::vector<float> samples; // the data handed to CreateAudioWithData
        bool onWorkerThread = false;
    };

    static void Install();

    static std::vector<Call> Calls();
    static std::vector<Call> CallsOf(const std::string& name);
    static size_t Count(const std::string& name);
    static void ClearCalls();

    // What the fake answers.
    static void SetCreateResult(bool result);
    static void SetCreateAudioFails(bool fails);
    static void SetDspTime(double seconds);
    // Plays answer the requested channel (0x8000 for an automatic one) unless a result is set; -1 clears it.
    static void SetPlayResult(int32_t channel);

    static std::uintptr_t Id(TolAudioHandle handle) { return reinterpret_cast<std::uintptr_t>(handle); }
};

} // namespace Tolvex::Audio::Testing
