#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Tolvex::Audio {

// An opaque, pointer-sized sound handle of the native output library; null means no sound.
using TolAudioHandle = void*;

// The C interface of the native output library, one function pointer per entry point "TolAudio_<member>".
// Booleans are 32-bit integers (non-zero is true); channels and mixers are unsigned 16-bit values.
struct TolAudioFunctions {
    int32_t (*Create)(int32_t sampleRate) = nullptr;
    int32_t (*Destroy)() = nullptr;
    int32_t (*IsValid)() = nullptr;
    void (*Pause)(int32_t paused) = nullptr;
    int32_t (*IsPaused)() = nullptr;
    TolAudioHandle (*CreateAudio)() = nullptr;
    TolAudioHandle (*CreateAudioWithData)(const float* samples, int32_t sampleCount, int32_t sampleRate) = nullptr;
    int32_t (*ReleaseAudio)(TolAudioHandle audio) = nullptr;
    int32_t (*ReleaseAllAudio)() = nullptr;
    int32_t (*LoadAudio)(TolAudioHandle audio, const float* samples, int32_t sampleCount, int32_t sampleRate) = nullptr;
    int32_t (*TestAudio)(TolAudioHandle audio) = nullptr;
    uint16_t (*Play)(TolAudioHandle audio, float volume, uint16_t mixer, uint16_t channel) = nullptr;
    uint16_t (*PlayScheduled)(TolAudioHandle audio, double scheduledDspTime, float volume, uint16_t mixer,
                              uint16_t channel) = nullptr;
    uint16_t (*PlayDelayed)(TolAudioHandle audio, double delay, float volume, uint16_t mixer,
                            uint16_t channel) = nullptr;
    uint16_t (*Stop)(uint16_t mixer, uint16_t channel) = nullptr;
    int32_t (*SetVolume)(uint16_t mixer, uint16_t channel, float volume) = nullptr;
    float (*GetVolume)(uint16_t mixer, uint16_t channel) = nullptr;
    int32_t (*SetMixerVolume)(uint16_t mixer, float volume) = nullptr;
    float (*GetMixerVolume)(uint16_t mixer) = nullptr;
    double (*GetOutputDSPTime)() = nullptr;
    double (*GetOutputBufferSize)() = nullptr;
    double (*GetOutputBufferPadding)() = nullptr;
    double (*GetOutputLatencyMeasured)() = nullptr;
    int32_t (*IsLowLatency)() = nullptr;
    void (*SetDebugLogFunction)(void (*logger)(const char* message)) = nullptr;
};

// The library could not be opened, or lacks an entry point.
class TolAudioBindingException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every entry point of the table, for the binding's own bookkeeping.
#define TOLVEX_TOLAUDIO_ENTRY_POINTS(X)                                                                                \
    X(Create)                                                                                                          \
    X(Destroy)                                                                                                         \
    X(IsValid)                                                                                                         \
    X(Pause)                                                                                                           \
    X(IsPaused)                                                                                                        \
    X(CreateAudio)                                                                                                     \
    X(CreateAudioWithData)                                                                                             \
    X(ReleaseAudio)                                                                                                    \
    X(ReleaseAllAudio)                                                                                                 \
    X(LoadAudio)                                                                                                       \
    X(TestAudio)                                                                                                       \
    X(Play)                                                                                                            \
    X(PlayScheduled)                                                                                                   \
    X(PlayDelayed)                                                                                                     \
    X(Stop)                                                                                                            \
    X(SetVolume)                                                                                                       \
    X(GetVolume)                                                                                                       \
    X(SetMixerVolume)                                                                                                  \
    X(GetMixerVolume)                                                                                                  \
    X(GetOutputDSPTime)                                                                                                \
    X(GetOutputBufferSize)                                                                                             \
    X(GetOutputBufferPadding)                                                                                          \
    X(GetOutputLatencyMeasured)                                                                                        \
    X(IsLowLatency)                                                                                                    \
    X(SetDebugLogFunction)

// The run-time binding of the native output library "libTolAudio_Core.so". The library is opened with dlopen on the
// first use of any entry point (from the setting "TolAudioLibraryPath" when it names a file, else by its file name
// through the executable's run path and the loader's search path), and each entry point is looked up by name
// with dlsym the first time it is called, then remembered. Binding is safe from any thread: threads that race to bind
// one entry point find the same address. After that, a call costs one atomic load and no lock.
//
// Tests replace the table with a fake (Install); the engine reset returns to the library.
class TolAudioBinding {
public:
    static constexpr const char* kLibraryFile = "libTolAudio_Core.so";
    static constexpr const char* kLibraryPathSetting = "TolAudioLibraryPath";

    TolAudioBinding() = delete;

    // One accessor per entry point: the function to call, bound on first use. Throws TolAudioBindingException when
    // the library or the entry point cannot be found.
#define TOLVEX_TOLAUDIO_ACCESSOR(name)                                                                                 \
    static decltype(TolAudioFunctions::name) name() {                                                                  \
        return Resolve(s_##name, "TolAudio_" #name);                                                                   \
    }
    TOLVEX_TOLAUDIO_ENTRY_POINTS(TOLVEX_TOLAUDIO_ACCESSOR)
#undef TOLVEX_TOLAUDIO_ACCESSOR

    // Uses the given functions from now on; entries left null are bound from the library on first use.
    static void Install(const TolAudioFunctions& functions);
    // Forgets every bound or installed entry point and the opened library: the next call binds afresh.
    static void Reset();
    // The address of any symbol of the library (its test exports), opening it first if needed; null when it has
    // no such symbol.
    static void* Symbol(const char* name);

private:
    template <class Fn> static Fn Resolve(std::atomic<Fn>& slot, const char* symbol) {
        Fn bound = slot.load(std::memory_order_acquire);
        if (bound != nullptr) [[likely]] {
            return bound;
        }
        Fn found = reinterpret_cast<Fn>(Lookup(symbol));
        // A fake installed meanwhile, or another thread's binding (the same address), wins.
        Fn expected = nullptr;
        if (!slot.compare_exchange_strong(expected, found, std::memory_order_acq_rel)) {
            return expected;
        }
        return found;
    }
    // The entry point's address; throws when it cannot be found.
    static void* Lookup(const char* symbol);
    static void* Library();

#define TOLVEX_TOLAUDIO_SLOT(name) static inline std::atomic<decltype(TolAudioFunctions::name)> s_##name{nullptr};
    TOLVEX_TOLAUDIO_ENTRY_POINTS(TOLVEX_TOLAUDIO_SLOT)
#undef TOLVEX_TOLAUDIO_SLOT
};

} // namespace Tolvex::Audio
