#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/tolaudio/Mixer.h"

namespace TolAudio {

// One audio output: a mixer and the device that pulls frames from it. The device is an SDL2 audio device (float32
// stereo at the output rate, SDL's dummy driver when no sound card can be opened), or the manual device, which
// renders only when asked (tests, tools).
class Output {
public:
    struct Options {
        int32_t rate = 48000;
        bool manual = false;
        int32_t bufferFrames = 256;
        const std::atomic<float>* mixerGains = nullptr;
        std::atomic<double>* publishedClock = nullptr;
    };

    // The open output; null on failure, with the reason in error.
    static std::unique_ptr<Output> Open(const Options& options, std::string& error);
    // Closes the device (waiting for a running callback to return) and drops every voice.
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    Mixer& mixer() { return _mixer; }
    bool manual() const { return _device == 0; }
    int32_t bufferFrames() const { return _bufferFrames; }
    const std::string& driver() const { return _driver; }

    void SetPaused(bool paused);
    bool paused() const { return _paused.load(std::memory_order_acquire); }

    // Manual device only: renders the next frames into out; 0 (and silence) while paused.
    int32_t RenderManual(float* out, int32_t frames);

private:
    explicit Output(const Options& options);
    bool OpenDevice(std::string& error);
    static void Callback(void* self, uint8_t* stream, int length);

    Mixer _mixer;
    int32_t _bufferFrames;
    uint32_t _device = 0;
    std::string _driver = "manual";
    std::atomic<bool> _paused{false};
};

} // namespace TolAudio
