// The C entry points: the handle table, the one output, and the glue between callers' threads and the mixer.
//
// Locking: every entry point but the clock read and the manual render takes the library's one control lock; the
// audio callback takes none. Sound data reaches the audio thread as counted raw pointers through the mixer's
// command queue; a buffer whose handle is released waits in `retired` until no voice counts it, and is freed by the
// next entry point that sweeps.
#include "platform/tolaudio/TolAudio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/PcmResample.h"
#include "platform/tolaudio/Mixer.h"
#include "platform/tolaudio/Output.h"

namespace {

using TolAudio::Command;
using TolAudio::kAutoChannel;
using TolAudio::kFirstAutoChannel;
using TolAudio::kMixerCount;
using TolAudio::Output;
using TolAudio::PcmBuffer;

constexpr int32_t kMinRate = 1000;
constexpr int32_t kMaxRate = 768000;
constexpr int32_t kDefaultRate = 48000;
constexpr int32_t kDefaultBufferFrames = 256;
// Checked after conversion, since a low-rate sound grows: from 1000 Hz to 768000 Hz it becomes 768
// times longer, so about 2.8 million input frames already reach this limit.
constexpr int64_t kMaxFrames = INT32_MAX;

// The audio callback writes the clock, and an atomic that fell back on a hidden lock could block
// it.
static_assert(std::atomic<double>::is_always_lock_free, "the clock read must be lock-free");

struct Sound {
    std::shared_ptr<PcmBuffer> buffer; // at the rate of the output it was last made for; null while empty
    // The frame count as the caller gave it, at the caller's rate; the buffer's own count changes
    // with conversion.
    int32_t framesGiven = 0;
};

struct Library {
    std::mutex mutex; // guards every member up to manualMutex
    std::unordered_map<uintptr_t, Sound> sounds;
    // Starts at 1 so that the first handle is not null, which stands for failure.
    uintptr_t nextHandle = 1;
    // Buffers no longer reachable through a handle but perhaps still read by voices.
    std::vector<std::shared_ptr<PcmBuffer>> retired;
    std::unique_ptr<Output> output;
    uint32_t nextClaim = 1;
    // The last volume asked for on each channel. It is kept on the caller's side because the
    // voices belong to the audio thread and cannot be read from here.
    std::unordered_map<uint32_t, float> channelVolumes; // mixer << 16 | channel

    // Keeps the manual output alive while TolAudio_Manual_Render uses it; taken after `mutex`, never before.
    std::mutex manualMutex;
    // Null unless the current output is a manual one.
    Output* manualOutput = nullptr;

    // Lives here and not in the output, so that reading the time needs no lock and still works
    // when there is no output.
    std::atomic<double> clock{0.0};
    // The rate new sounds are converted to. It is atomic because MakeBuffer reads it without the
    // lock, and it keeps its value after an output is destroyed.
    std::atomic<int32_t> targetRate{kDefaultRate};
    // One gain for each mixer, handed to the outputs by pointer, so the settings survive a change
    // of output.
    std::atomic<float> mixerGains[kMixerCount] = {1.0f, 1.0f};
    std::atomic<TolAudio_LogFunction> logger{nullptr};
};

// Never destroyed: an audio callback or a finaliser may still call in while the process exits.
Library& Lib() {
    static Library* library = new Library;
    return *library;
}

// Lines longer than 511 characters are cut. Several callers hold the control lock, so the logger
// must not call an entry point that takes it.
[[gnu::format(printf, 1, 2)]] void Log(const char* format, ...) {
    const TolAudio_LogFunction logger = Lib().logger.load(std::memory_order_acquire);
    if (logger == nullptr) {
        return;
    }
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    logger(line);
}

uintptr_t Key(TolAudio_Handle audio) {
    return reinterpret_cast<uintptr_t>(audio);
}
// Puts the mixer above the 16 channel bits, so pairs cannot collide: mixer 1, channel 3 gives
// 0x10003.
uint32_t ChannelKey(uint16_t mixer, uint16_t channel) {
    return uint32_t{mixer} << 16 | channel;
}

// Needs the control lock, as it changes the retired list.
void Sweep(Library& lib) {
    Engine::DropUnusedBuffers(lib.retired);
}

// Takes over the handle table's share of a buffer, so that dropping a handle does not free data a
// voice is reading. Null, from an empty sound, is ignored.
void Retire(Library& lib, std::shared_ptr<PcmBuffer> buffer) {
    if (buffer != nullptr) {
        lib.retired.push_back(std::move(buffer));
    }
}

// Copies the caller's data and brings it to the current output rate. Runs without the lock, so that several
// threads can make sounds at once. Null on bad arguments or when memory runs out.
std::shared_ptr<PcmBuffer> MakeBuffer(const float* samples, int32_t frames, int32_t rate) {
    if (frames < 0 || rate < kMinRate || rate > kMaxRate) {
        return nullptr;
    }
    // Read once, so the length check and the conversion use the same rate. Should the output
    // change before the sound is played, StartVoice converts again.
    const int32_t target = Lib().targetRate.load(std::memory_order_acquire);
    if (Engine::PcmResample::ConvertedLength(frames, rate, target) > kMaxFrames) {
        return nullptr;
    }
    try {
        auto buffer = std::make_shared<PcmBuffer>();
        buffer->rate = rate;
        buffer->frames = frames;
        const size_t count = static_cast<size_t>(frames) * 2;
        if (samples != nullptr) {
            buffer->samples.assign(samples, samples + count);
        } else {
            // Null samples with a valid count make a silent sound of that length.
            buffer->samples.assign(count, 0.0f);
        }
        return rate == target ? buffer : Engine::PcmResample::Convert(buffer->samples.data(), frames, rate, target);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The caller holds the control lock. With no output it does nothing, so Create can call it without
// asking.
void DestroyLocked(Library& lib) {
    if (lib.output == nullptr) {
        return;
    }
    {
        // Waits for a manual render in progress and hides the output from later ones; after that
        // the output can be deleted.
        std::lock_guard manual(lib.manualMutex);
        lib.manualOutput = nullptr;
    }
    // Closing the output drains its mixer, which gives back the buffer uses of voices and queued
    // plays. The sweep comes after it for that reason.
    lib.output.reset();
    lib.clock.store(0.0, std::memory_order_release);
    lib.channelVolumes.clear();
    Sweep(lib);
}

// Falls back when the variable is unset or empty, and also, with a log line, when it is not a
// whole number within min and max.
int32_t EnvInt(const char* name, int32_t fallback, int32_t min, int32_t max) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Trailing text such as "256x" leaves end short of the terminator and is rejected. A number
    // too large for long is clamped by strtol to the end of its range, which the bounds then
    // refuse.
    if (*end != '\0' || value < min || value > max) {
        Log("TolAudio: ignoring %s=%s (expected %d to %d)", name, text, min, max);
        return fallback;
    }
    return static_cast<int32_t>(value);
}

// At counts seconds from the output's first frame, the same scale as the published clock; After
// counts them from the frames rendered so far.
enum class StartKind { Now, At, After };

// Does the work of the three play calls: checks the arguments, brings the sound to the output's
// rate, works out its first frame, settles the channel and queues the play. Returns the channel
// used, or 0xFFFF when nothing was queued.
uint16_t StartVoice(TolAudio_Handle audio, StartKind kind, double time, float volume, uint16_t mixer,
                    uint16_t channel) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    Sweep(lib);
    if (lib.output == nullptr || mixer >= kMixerCount || audio == nullptr || !std::isfinite(volume) ||
        !std::isfinite(time)) {
        return kAutoChannel;
    }
    const auto found = lib.sounds.find(Key(audio));
    if (found == lib.sounds.end() || found->second.buffer == nullptr) {
        return kAutoChannel;
    }
    TolAudio::Mixer& mix = lib.output->mixer();
    const int32_t rate = mix.rate();
    Sound& sound = found->second;
    if (sound.buffer->rate != rate) {
        // Made for an output of another rate: convert it here, on the caller's thread, never in the callback.
        std::shared_ptr<PcmBuffer> converted;
        try {
            converted = Engine::PcmResample::Convert(sound.buffer->samples.data(), sound.buffer->frames,
                                                     sound.buffer->rate, rate);
        } catch (const std::bad_alloc&) {
        }
        if (converted == nullptr) {
            return kAutoChannel;
        }
        // The old buffer is retired and not simply dropped, so a voice that still counts it keeps
        // its data. Later plays find the converted one and skip this step.
        Retire(lib, std::exchange(sound.buffer, std::move(converted)));
    }
    // The raw pointer stays good because the handle table owns the buffer for as long as the lock
    // is held, and the use counted below protects it afterwards.
    PcmBuffer* buffer = sound.buffer.get();
    if (buffer->frames == 0) {
        return kAutoChannel;
    }

    Command command;
    command.kind = Command::Kind::Play;
    command.mixer = mixer;
    command.volume = volume;
    command.buffer = buffer;
    const int64_t now = mix.framesRendered();
    if (kind == StartKind::Now) {
        command.startNow = true;
    } else {
        // At 48000 Hz with 96000 frames rendered, a time of 0.5 gives frame 24000 for At and
        // 120000 for After. The first lies in the past, so the sound is joined partway in if it is
        // long enough.
        const double frame = kind == StartKind::At ? time * rate : static_cast<double>(now) + time * rate;
        // Keeps the rounding within int64, which ends near 9.22e18, and leaves room to add the
        // buffer's length.
        if (frame < -9.0e18 || frame > 9.0e18) {
            return kAutoChannel;
        }
        command.startFrame = std::llround(frame);
        if (command.startFrame + buffer->frames <= now) {
            return kAutoChannel; // so far back that nothing of the sound is left
        }
    }

    // Channels from 0x8000 up are tracked by claims; lower ones keep claim 0 and are the caller's
    // to share out.
    if (channel >= kFirstAutoChannel) {
        command.claim = lib.nextClaim++;
        // Zero means a free channel, so the counter skips it when it wraps.
        if (lib.nextClaim == 0) {
            lib.nextClaim = 1;
        }
        if (channel == kAutoChannel) {
            // 0xFFFF asks for a free channel and is also the answer when none is left.
            channel = mix.ClaimAutoChannel(command.claim);
            if (channel == kAutoChannel) {
                return kAutoChannel;
            }
        } else {
            // The older voice may still be playing. Once the new claim is written, that voice can
            // end without freeing the channel under this play.
            mix.TakeAutoChannel(channel, command.claim);
        }
    }
    command.channel = channel;
    // Counted before the push, because the audio thread may take the command, finish the voice and
    // lower the count before Push returns.
    buffer->voiceUses.fetch_add(1, std::memory_order_relaxed);
    if (!mix.Push(command)) {
        // The command never reached the queue, so its use and its claim are undone here; no voice
        // will do it.
        buffer->voiceUses.fetch_sub(1, std::memory_order_relaxed);
        mix.ReleaseClaim(channel, command.claim);
        Log("TolAudio: command queue full, play dropped");
        return kAutoChannel;
    }
    lib.channelVolumes[ChannelKey(mixer, channel)] = volume;
    return channel;
}

} // namespace

extern "C" {

// Replaces any existing output. A rate out of range is refused before the old output is touched,
// but when the device fails to open the old one is already gone.
int32_t TolAudio_Create(int32_t sampleRate) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (sampleRate < kMinRate || sampleRate > kMaxRate) {
        Log("TolAudio: cannot create an output at %d Hz", sampleRate);
        return 0;
    }
    DestroyLocked(lib);

    const char* device = std::getenv("TOLAUDIO_DEVICE");
    Output::Options options;
    options.rate = sampleRate;
    options.manual = device != nullptr && std::strcmp(device, "manual") == 0;
    options.bufferFrames = EnvInt("TOLAUDIO_BUFFER_FRAMES", kDefaultBufferFrames, 16, 16384);
    // Both pointers lead into the library object, which is never destroyed, so they outlive the
    // output.
    options.mixerGains = lib.mixerGains;
    options.publishedClock = &lib.clock;
    std::string error;
    try {
        lib.output = Output::Open(options, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    if (lib.output == nullptr) {
        Log("TolAudio: cannot open the audio device: %s", error.c_str());
        return 0;
    }
    lib.targetRate.store(sampleRate, std::memory_order_release);
    lib.clock.store(0.0, std::memory_order_release);
    // Published last, so that TolAudio_Manual_Render can only find an output that is fully set up.
    // The locks are taken in the fixed order, control lock first.
    if (lib.output->manual()) {
        std::lock_guard manual(lib.manualMutex);
        lib.manualOutput = lib.output.get();
    }
    Log("TolAudio: output created at %d Hz, %d-frame buffer, driver %s", sampleRate, options.bufferFrames,
        lib.output->driver().c_str());
    return 1;
}

int32_t TolAudio_Destroy(void) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const bool had = lib.output != nullptr;
    DestroyLocked(lib);
    return had ? 1 : 0;
}

int32_t TolAudio_IsValid(void) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    return lib.output != nullptr ? 1 : 0;
}

void TolAudio_Pause(int32_t paused) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (lib.output != nullptr) {
        lib.output->SetPaused(paused != 0);
    }
}

int32_t TolAudio_IsPaused(void) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    return lib.output != nullptr && lib.output->paused() ? 1 : 0;
}

// Makes an empty sound, which cannot be played until TolAudio_LoadAudio gives it data.
TolAudio_Handle TolAudio_CreateAudio(void) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    try {
        const uintptr_t handle = lib.nextHandle++;
        lib.sounds.emplace(handle, Sound{});
        return reinterpret_cast<TolAudio_Handle>(handle);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The copy and conversion run before the lock is taken, so a long sound does not hold up other
// callers. sampleCount counts stereo frames, so samples must hold twice as many floats.
TolAudio_Handle TolAudio_CreateAudioWithData(const float* samples, int32_t sampleCount, int32_t sampleRate) {
    std::shared_ptr<PcmBuffer> buffer = MakeBuffer(samples, sampleCount, sampleRate);
    if (buffer == nullptr) {
        return nullptr;
    }
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    Sweep(lib);
    try {
        const uintptr_t handle = lib.nextHandle++;
        lib.sounds.emplace(handle, Sound{std::move(buffer), sampleCount});
        return reinterpret_cast<TolAudio_Handle>(handle);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Voices already playing the sound run on to their end: its buffer moves to the retired list and
// only the handle goes at once.
int32_t TolAudio_ReleaseAudio(TolAudio_Handle audio) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const auto found = lib.sounds.find(Key(audio));
    if (found == lib.sounds.end()) {
        return 0;
    }
    Retire(lib, std::move(found->second.buffer));
    lib.sounds.erase(found);
    Sweep(lib);
    return 1;
}

int32_t TolAudio_ReleaseAllAudio(void) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    for (auto& [handle, sound] : lib.sounds) {
        Retire(lib, std::move(sound.buffer));
    }
    lib.sounds.clear();
    Sweep(lib);
    return 1;
}

// The handle is looked up after the conversion, since it may be released meanwhile; the new buffer
// is then discarded and the result is 0.
int32_t TolAudio_LoadAudio(TolAudio_Handle audio, const float* samples, int32_t sampleCount, int32_t sampleRate) {
    if (audio == nullptr) {
        return 0;
    }
    std::shared_ptr<PcmBuffer> buffer = MakeBuffer(samples, sampleCount, sampleRate);
    if (buffer == nullptr) {
        return 0;
    }
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const auto found = lib.sounds.find(Key(audio));
    if (found == lib.sounds.end()) {
        return 0;
    }
    // Voices started earlier keep playing the old data, while plays from now on use the new.
    Retire(lib, std::exchange(found->second.buffer, std::move(buffer)));
    found->second.framesGiven = sampleCount;
    Sweep(lib);
    return 1;
}

// Gives the frame count last loaded, or 0 for an unknown or empty sound.
int32_t TolAudio_TestAudio(TolAudio_Handle audio) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const auto found = lib.sounds.find(Key(audio));
    return found == lib.sounds.end() ? 0 : found->second.framesGiven;
}

uint16_t TolAudio_Play(TolAudio_Handle audio, float volume, uint16_t mixer, uint16_t channel) {
    return StartVoice(audio, StartKind::Now, 0.0, volume, mixer, channel);
}

uint16_t TolAudio_PlayScheduled(TolAudio_Handle audio, double scheduledDspTime, float volume, uint16_t mixer,
                                uint16_t channel) {
    return StartVoice(audio, StartKind::At, scheduledDspTime, volume, mixer, channel);
}

uint16_t TolAudio_PlayDelayed(TolAudio_Handle audio, double delay, float volume, uint16_t mixer, uint16_t channel) {
    return StartVoice(audio, StartKind::After, delay, volume, mixer, channel);
}

// Returns the channel once the command is queued, whether or not a voice is playing there; the
// voice ends at the start of the next rendered block.
uint16_t TolAudio_Stop(uint16_t mixer, uint16_t channel) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (lib.output == nullptr || mixer >= kMixerCount || channel == kAutoChannel) {
        return kAutoChannel;
    }
    Command command;
    command.kind = Command::Kind::Stop;
    command.mixer = mixer;
    command.channel = channel;
    if (!lib.output->mixer().Push(command)) {
        Log("TolAudio: command queue full, stop dropped");
        return kAutoChannel;
    }
    // Forgotten only after the push succeeds, so a dropped stop leaves the recorded volume as it
    // was.
    lib.channelVolumes.erase(ChannelKey(mixer, channel));
    Sweep(lib);
    return channel;
}

// Changes a voice that is playing when the command is applied. The volume is recorded even if
// there is none, but a later play brings its own.
int32_t TolAudio_SetVolume(uint16_t mixer, uint16_t channel, float volume) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (lib.output == nullptr || mixer >= kMixerCount || channel == kAutoChannel || !std::isfinite(volume)) {
        return 0;
    }
    Command command;
    command.kind = Command::Kind::SetVolume;
    command.mixer = mixer;
    command.channel = channel;
    command.volume = volume;
    if (!lib.output->mixer().Push(command)) {
        return 0;
    }
    lib.channelVolumes[ChannelKey(mixer, channel)] = volume;
    return 1;
}

// Reports the recorded request and not the voice's state: a sound that runs out by itself leaves
// its volume here until a stop or the end of the output.
float TolAudio_GetVolume(uint16_t mixer, uint16_t channel) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const auto found = lib.channelVolumes.find(ChannelKey(mixer, channel));
    return found == lib.channelVolumes.end() ? 0.0f : found->second;
}

// Needs neither the lock nor an output: the gain is an atomic that the mixer reads at the start of
// each block.
int32_t TolAudio_SetMixerVolume(uint16_t mixer, float volume) {
    if (mixer >= kMixerCount || !std::isfinite(volume)) {
        return 0;
    }
    Lib().mixerGains[mixer].store(volume, std::memory_order_relaxed);
    return 1;
}

float TolAudio_GetMixerVolume(uint16_t mixer) {
    return mixer < kMixerCount ? Lib().mixerGains[mixer].load(std::memory_order_relaxed) : 0.0f;
}

// Advances by whole blocks, so two reads within one block give the same time.
double TolAudio_GetOutputDSPTime(void) {
    return Lib().clock.load(std::memory_order_acquire);
}

double TolAudio_GetOutputBufferSize(void) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    return lib.output == nullptr ? 0.0 : static_cast<double>(lib.output->bufferFrames()) / lib.output->mixer().rate();
}

double TolAudio_GetOutputBufferPadding(void) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // The manual device has no queue of its own ahead of the listener, so it reports 0; a real one
    // is taken to hold one full buffer.
    if (lib.output == nullptr || lib.output->manual()) {
        return 0.0;
    }
    return static_cast<double>(lib.output->bufferFrames()) / lib.output->mixer().rate();
}

double TolAudio_GetOutputLatencyMeasured(void) {
    return TolAudio_GetOutputBufferPadding();
}

// The limit is 10 ms for one buffer: 256 frames at 48000 Hz last about 5.3 ms and pass, 1024 last
// about 21.3 ms and do not.
int32_t TolAudio_IsLowLatency(void) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    return lib.output != nullptr &&
                   static_cast<double>(lib.output->bufferFrames()) / lib.output->mixer().rate() <= 0.010
               ? 1
               : 0;
}

void TolAudio_SetDebugLogFunction(TolAudio_LogFunction logger) {
    Lib().logger.store(logger, std::memory_order_release);
}

// Fills out with frames x 2 floats, using silence when there is no manual output or it is paused,
// and returns the number of frames really rendered.
int32_t TolAudio_Manual_Render(float* out, int32_t frames) {
    if (out == nullptr || frames <= 0) {
        return 0;
    }
    Library& lib = Lib();
    // Held for the whole render, which keeps DestroyLocked from deleting the output under it. The
    // control lock is not taken, so other threads can queue commands meanwhile.
    std::lock_guard manual(lib.manualMutex);
    if (lib.manualOutput == nullptr) {
        std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
        return 0;
    }
    return lib.manualOutput->RenderManual(out, frames);
}

} // extern "C"
