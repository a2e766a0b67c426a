#include "platform/tolaudio/Output.h"

#include <SDL.h>

#include <algorithm>

namespace TolAudio {

Output::Output(const Options& options)
    : _mixer(options.rate, options.mixerGains, options.publishedClock), _bufferFrames(options.bufferFrames) {}

std::unique_ptr<Output> Output::Open(const Options& options, std::string& error) {
    std::unique_ptr<Output> output(new Output(options));
    if (!options.manual && !output->OpenDevice(error)) {
        return nullptr;
    }
    return output;
}

Output::~Output() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    _mixer.Drain();
}

uint32_t Output::OpenSdlDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = _mixer.rate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(_bufferFrames);
    wanted.callback = &Output::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to the device's format, so the callback always sees float32 stereo frames at
    // the output rate, a buffer at a time.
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

bool Output::OpenDevice(std::string& error) {
    _device = OpenSdlDevice(error);
    if (_device == 0) {
        // No sound card that SDL can open: the dummy driver still pulls frames in real time, so the clock runs.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        _device = OpenSdlDevice(dummyError);
        if (_device == 0) {
            error += "; dummy driver: " + dummyError;
            return false;
        }
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void Output::Callback(void* self, uint8_t* stream, int length) {
    auto* output = static_cast<Output*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int32_t frames = length / static_cast<int>(2 * sizeof(float));
    if (output->paused()) {
        std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
        return;
    }
    output->_mixer.Render(out, frames);
}

void Output::SetPaused(bool paused) {
    _paused.store(paused, std::memory_order_release);
    if (_device != 0) {
        SDL_PauseAudioDevice(_device, paused ? 1 : 0);
    }
}

int32_t Output::RenderManual(float* out, int32_t frames) {
    if (paused()) {
        std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
        return 0;
    }
    _mixer.Render(out, frames);
    return frames;
}

} // namespace TolAudio
