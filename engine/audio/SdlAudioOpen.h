#pragma once

#include <SDL.h>

#include <string>

namespace Engine::SdlAudio {

namespace detail {
inline SDL_AudioDeviceID OpenOnce(int rate, int bufferFrames, SDL_AudioCallback callback, void* userdata,
                                  std::string& driver, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = callback;
    wanted.userdata = userdata;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to the device's format, so the callback always sees float32 stereo frames at
    // the requested rate, a buffer at a time.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name != nullptr ? name : "unknown";
    return device;
}
} // namespace detail

// Opens a float32 stereo playback device (paused) whose callback pulls `bufferFrames` frames at a time. When no sound
// card can be opened it falls back to SDL's dummy driver, which still pulls frames in real time, so a clock driven by
// the callback runs everywhere. Returns 0 with `error` set when neither opens; close with SDL_CloseAudioDevice and
// SDL_QuitSubSystem(SDL_INIT_AUDIO). Header-only so the native output library can use it without the engine.
inline SDL_AudioDeviceID OpenFloatStereo(int rate, int bufferFrames, SDL_AudioCallback callback, void* userdata,
                                         std::string& driver, std::string& error) {
    SDL_AudioDeviceID device = detail::OpenOnce(rate, bufferFrames, callback, userdata, driver, error);
    if (device == 0) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        device = detail::OpenOnce(rate, bufferFrames, callback, userdata, driver, dummyError);
        if (device == 0) {
            error += "; dummy driver: " + dummyError;
        }
    }
    return device;
}

} // namespace Engine::SdlAudio
