#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"

namespace Engine {

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioMixer& mixer, bool manual, int bufferFrames, std::string& error) {
    std::unique_ptr<AudioDevice> device(new AudioDevice(mixer));
    if (manual) {
        return device;
    }
    device->_device = device->OpenSdl(bufferFrames, error);
    if (device->_device == 0) {
        // No sound card that SDL can open: the dummy driver still pulls frames in real time.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        device->_device = device->OpenSdl(bufferFrames, dummyError);
        if (device->_device == 0) {
            error += "; dummy driver: " + dummyError;
            return nullptr;
        }
    }
    SDL_PauseAudioDevice(device->_device, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

uint32_t AudioDevice::OpenSdl(int bufferFrames, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = _mixer.rate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &AudioDevice::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver != nullptr ? driver : "unknown";
    return device;
}

void AudioDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    device->_mixer.Render(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

} // namespace Engine
