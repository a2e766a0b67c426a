#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {
class MeshRenderer;
}

namespace ORVANE::Gameplay::Controls {

// One pooled hit effect: steps the frames of its sheet on engine time (the scaled time since start, not the song
// clock) through its renderer's property block ("_FrameIndex", -1 for none) and gives itself back to its pool when
// the last frame has passed. An effect whose totalTime is 0 or below, or that has fewer than one frame, shows
// nothing and goes back at its first update.
class HitEffectControl : public Engine::Behaviour {
public:
    // Scene set-up.
    Engine::Ref<Engine::MeshRenderer> thisRenderer;
    int frameLength = 1;
    float totalTime = 0;

    float TotalTime() const { return totalTime; }
    bool IsPlaying() const { return _isPlaying; }
    int PlayingIndex() const { return _playingIndex; }

    // Starts the animation now, to return to pool `returnPoolIndex`; refuses (success false) while playing.
    void Play(int returnPoolIndex, bool& success);
    void SetFrameIndex(int index);
    // One frame of the animation: what the engine's update runs.
    void Step();

    static int ShaderIDFrameIndex();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override { Step(); }

private:
    void Finish();

    Engine::MaterialPropertyBlock _block;
    bool _isPlaying = false;
    double _triggeredTime = 0;
    int _playingIndex = -1;
    int _returnPoolIndex = 0;
};

} // namespace ORVANE::Gameplay::Controls
