/*
 * Connects the mixer to an SDL audio device whose callback pulls each block from it, or in manual
 * mode opens nothing and leaves rendering to the caller.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioOpen.h"

namespace Engine {

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioMixer& mixer, bool manual, int bufferFrames, std::string& error) {
    std::unique_ptr<AudioDevice> device(new AudioDevice(mixer));
    if (manual) {
        return device;
    }
    device->_device = SdlAudio::OpenFloatStereo(mixer.rate(), bufferFrames, &AudioDevice::Callback, device.get(),
                                                device->_driver, error);
    if (device->_device == 0) {
        return nullptr;
    }
    // SDL opens devices paused; callbacks start only here, once the device is fully set up.
    SDL_PauseAudioDevice(device->_device, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so a 4096-byte stream asks for 512 frames.
    device->_mixer.Render(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

} // namespace Engine
