/*
 * Turns the component's clip into a TolAudio handle, plays it and gives it back. Start launches a
 * coroutine that nobody awaits; it loads the handle, returns to the main thread and stores it for
 * Play. The component can be destroyed during the load, so the handle is released by OnDestroy if
 * it was stored and by the coroutine if it was not.
 */
#include "audio/AudioPlayer.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/tasks/SwitchTo.h"

namespace Tolvex::Audio {

void AudioPlayer::Start() {
    StartAsync().Forget();
}

::Engine::Task<> AudioPlayer::StartAsync() {
    // Tests as empty once the component is destroyed, so the coroutine can find out after its
    // waits without touching a dead object.
    const ::Engine::Ref<AudioPlayer> self(this);
    const TolAudio::Handle handle = co_await LoadAudio(_audioClip);
    co_await ::Engine::SwitchToMainThread();
    if (!self) {
        // Destroyed while loading: nobody will play or release the handle.
        if (handle != TolAudio::NullAudio()) {
            TolAudio::ReleaseAudio(handle);
        }
        co_return;
    }
    self->_audioData = handle;
    if (self->_playOnAwake) {
        TolAudio::Play(handle, self->_volume, TolAudio::Mixer::Instant, TolAudio::ChannelAutoAssign());
    }
}

::Engine::Task<TolAudio::Handle> AudioPlayer::LoadAudio(std::shared_ptr<::Engine::AudioClip> clip) {
    const TolAudio::Handle handle = co_await TolAudio::CreateAudioFromClipAsync(std::move(clip));
    const int32_t count = TolAudio::TestAudio(handle);
    ::Engine::Debug::Log("In total " + std::to_string(count) + " samples are loaded into our audio clip");
    co_return handle;
}

void AudioPlayer::Play() {
    TolAudio::Play(_audioData, _volume, TolAudio::Mixer::Instant, TolAudio::ChannelAutoAssign());
}

void AudioPlayer::OnDestroy() {
    if (_audioData != TolAudio::NullAudio()) {
        TolAudio::ReleaseAudio(_audioData);
        _audioData = TolAudio::NullAudio();
    }
}

} // namespace Tolvex::Audio
