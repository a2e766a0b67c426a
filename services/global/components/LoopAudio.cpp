/*
 * Loops a window of a clip and shapes its volume on every step. Play starts a routine that waits
 * for a clip, starts the source and then calls UpdateMusicVolume once per frame; that either
 * restarts the window or sets the faded volume. Both rely on `_prevStartTime`, the moment
 * PlayMusicPreview last ran, rather than on the source's own position. The routine holds a
 * weak-style reference to its object and tests it again after each wait.
 */
#include "services/global/components/LoopAudio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Waits.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "services/global/GlobalSettings.h"

namespace ORVANE::Global::Components {
namespace {

constexpr float kFadeSeconds = 1.75f;
constexpr float kFirstStartDelay = 0.25f;

} // namespace

LoopAudio::Window LoopAudio::ComputeWindow(float clipLength, bool loopAllRange, Engine::Vector2 loopRange) {
    if (loopAllRange) {
        // Ending 0.1 s early lets the restart come before the clip itself runs out.
        return {0, clipLength - 0.1f};
    }
    float start = loopRange.x;
    if (start <= 0) {
        // For a 100 s clip this gives 50 - 1.75 - 15 = 33.25.
        start = clipLength * 0.5f - kFadeSeconds - 15;
    }
    if (clipLength < 30) {
        return {0, clipLength};
    }
    // Clips of 30 to 33.5 s would start before their beginning.
    start = std::max(start, 0.0f);
    float end = loopRange.y;
    if (loopRange.y - start < 3.5f) {
        // 3.5 s is the room that one fade-in and one fade-out need. A range of 40 to 42 is too
        // short for both and becomes 40 to 58.5.
        end = start + 3.5f + 15;
    }
    // A window running past the clip would never fade out before it restarts.
    end = std::min(end, clipLength);
    return {start, end};
}

void LoopAudio::Awake() {
    Source = GetComponent<Engine::AudioSource>();
    if (Source) {
        Source->Stop();
        Source->SetPlayOnAwake(false);
        // The window's end is noticed only once per frame, so looping keeps the sound going should
        // the clip end first.
        Source->SetLoop(true);
    }
    if (playOnAwake) {
        Play(true);
    }
}

void LoopAudio::Play(bool usingGlobalVolume) {
    // The old routine must go first, or two of them would restart the source and write its volume
    // in turn.
    StopRoutineOnly();
    // The setting is read only here, so a later change of the music volume needs another Play to
    // be heard.
    _volumeFactorGlobal = usingGlobalVolume ? GlobalSettings::CurrentSettings().MusicVolume : 1.0f;
    _prevRoutine = StartRoutine(CO_UpdateMusicVolume());
}

void LoopAudio::Stop() {
    StopRoutineOnly();
    if (Source) {
        Source->Stop();
    }
}

void LoopAudio::StopRoutineOnly() {
    if (_prevRoutine) {
        StopRoutine(_prevRoutine);
    }
    _prevRoutine = {};
}

void LoopAudio::PlayMusicPreview(float startTime) {
    // Fades and the window's end are measured from this moment, so starting the source without
    // resetting it would leave them out of step with the sound.
    _prevStartTime = Engine::Time::time();
    Source->Pause();
    Source->SetTime(startTime);
    Source->Play();
}

std::shared_ptr<Engine::AudioClip> LoopAudio::Clip() const {
    return Source ? Source->clip() : nullptr;
}

void LoopAudio::SetClip(std::shared_ptr<Engine::AudioClip> clip) {
    Source->SetClip(std::move(clip));
}

Engine::Tween LoopAudio::DoVolumeFactor(float factor, float duration) {
    // The tween can outlive this object, so both callbacks go through a reference that they test
    // first.
    Engine::Ref<LoopAudio> self(this);
    return Engine::Tweens::To([self] { return self ? self->volumeFactor : 0.0f; },
                              [self](float value) {
                                  if (self) {
                                      self->volumeFactor = value;
                                  }
                              },
                              factor, duration)
        .SetTarget(Engine::Ref<Engine::Object>(this));
}

Engine::Routine LoopAudio::CO_UpdateMusicVolume() {
    Engine::Ref<LoopAudio> self(this);
    // Polled here rather than through WaitWhile: a predicate holding a Ref inside the co_await expression is
    // destroyed twice by this compiler's coroutine lowering.
    while (self && self->Source && !self->Source->clip()) {
        co_await Engine::NextFrame{};
    }
    if (!self || !self->Source) {
        co_return;
    }
    // With loopAllRange the first pass starts where loopRange.x says and every later one at the clip's start.
    const float firstStart = self->loopAllRange
                                 ? self->loopRange.x
                                 : ComputeWindow(self->Source->clip()->length(), false, self->loopRange).start;
    // The first start is already fixed at this point; a range changed during the delay counts only
    // for the window's end and later passes.
    co_await Engine::WaitForSecondsRealtime(kFirstStartDelay);
    if (!self || !self->Source) {
        co_return;
    }
    self->PlayMusicPreview(firstStart);
    for (;;) {
        co_await Engine::EndOfFrame{};
        if (!self || !self->Source) {
            co_return;
        }
        self->UpdateMusicVolume();
    }
}

void LoopAudio::UpdateMusicVolume() {
    // Cleared before any exit, so a step without a clip or with a restart is not taken for one
    // that set the volume.
    _volumeSetThisStep = false;
    std::shared_ptr<Engine::AudioClip> clip = Source->clip();
    if (!clip) {
        return;
    }
    // Computed anew on each step, so a new range or clip takes effect while playing.
    const Window window = ComputeWindow(clip->length(), loopAllRange, loopRange);
    const float length = window.end - window.start;
    const float elapsed = Engine::Time::time() - _prevStartTime;
    if (elapsed > length) {
        PlayMusicPreview(window.start);
    } else {
        float fade = 1;
        if (elapsed < kFadeSeconds) {
            fade = volumeCurve.Evaluate(elapsed / kFadeSeconds);
        } else if (elapsed > length - kFadeSeconds) {
            // In a 20 s window, 19.5 s elapsed leaves 0.5 s, so the curve is read at 0.5 / 1.75,
            // about 0.29.
            fade = volumeCurve.Evaluate((length - elapsed) / kFadeSeconds);
        }
        Source->SetVolume(volumeFactor * _volumeFactorGlobal * fade);
        _volumeSetThisStep = true;
    }
    // Also runs on a restart step, so a subclass can still react to its own switches there.
    LateMusicPreview();
}

} // namespace ORVANE::Global::Components
