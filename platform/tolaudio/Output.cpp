/*
 * Ties a mixer to the thing that pulls frames from it: an SDL device whose callback runs on SDL's
 * audio thread, or a caller of RenderManual. Both paths end in Mixer::Render and check the pause
 * flag first. While paused they give silence without rendering, so the clock stands still and
 * queued commands wait.
 */
#include "platform/tolaudio/Output.h"

#include "engine/audio/SdlAudioOpen.h"

#include <SDL.h>

#include <algorithm>

namespace TolAudio {

Output::Output(const Options& options)
    : _mixer(options.rate, options.mixerGains, options.publishedClock), _bufferFrames(options.bufferFrames) {}

std::unique_ptr<Output> Output::Open(const Options& options, std::string& error) {
    std::unique_ptr<Output> output(new Output(options));
    // The object is complete before the device opens, because callbacks may start as soon as
    // OpenDevice unpauses it.
    if (!options.manual && !output->OpenDevice(error)) {
        return nullptr;
    }
    return output;
}

// The device must be closed before Drain, which touches voices that a running callback would still
// be using.
Output::~Output() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    _mixer.Drain();
}

bool Output::OpenDevice(std::string& error) {
    _device = Engine::SdlAudio::OpenFloatStereo(_mixer.rate(), _bufferFrames, &Output::Callback, this, _driver, error);
    if (_device == 0) {
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void Output::Callback(void* self, uint8_t* stream, int length) {
    auto* output = static_cast<Output*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // SDL gives the length in bytes: 2048 bytes are 256 frames of two 4-byte floats.
    const int32_t frames = length / static_cast<int>(2 * sizeof(float));
    if (output->paused()) {
        std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
        return;
    }
    output->_mixer.Render(out, frames);
}

void Output::SetPaused(bool paused) {
    // The flag is set in both modes; for the manual device it is the whole pause.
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
