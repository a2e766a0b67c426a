#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class AudioMixer;

// The output the engine mixer plays on: an SDL2 audio device (float32 stereo; SDL's dummy driver when no sound card
// can be opened), or the manual device, which renders only when the engine asks (headless runs and tests).
class AudioDevice {
public:
    // Opens a device pulling from mixer at its rate with the given buffer; null on failure (reason in error).
    static std::unique_ptr<AudioDevice> Open(AudioMixer& mixer, bool manual, int bufferFrames, std::string& error);
    // Closes the device, waiting for a running callback to return.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool manual() const { return _device == 0; }
    const std::string& driver() const { return _driver; }

private:
    explicit AudioDevice(AudioMixer& mixer) : _mixer(mixer) {}
    static void Callback(void* self, uint8_t* stream, int length);

    AudioMixer& _mixer;
    uint32_t _device = 0;
    std::string _driver = "manual";
};

} // namespace Engine
