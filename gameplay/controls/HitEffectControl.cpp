/*
 * Plays a sheet of frames once per Play call. Play only stores the start time and the pool index;
 * Step works out the frame from the elapsed time, so slow updates skip frames instead of
 * stretching the effect. Finish blanks the frame and hands the object back.
 */
#include "gameplay/controls/HitEffectControl.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/time/Time.h"
#include "gameplay/managers/HitEffectManager.h"

namespace ORVANE::Gameplay::Controls {

int HitEffectControl::ShaderIDFrameIndex() {
    static const int id = Engine::Shader::PropertyToID("_FrameIndex");
    return id;
}

void HitEffectControl::Awake() {
    _isPlaying = false;
    _block = Engine::MaterialPropertyBlock();
    SetFrameIndex(-1);
}

void HitEffectControl::OnEnable() {
    _isPlaying = false;
}

void HitEffectControl::Play(int returnPoolIndex, bool& success) {
    if (_isPlaying) {
        success = false;
        return;
    }
    _triggeredTime = Engine::Time::timeAsDouble();
    _returnPoolIndex = returnPoolIndex;
    _isPlaying = true;
    success = true;
}

void HitEffectControl::Step() {
    if (!_isPlaying) {
        return;
    }
    // Keeps the division below from a zero total; the negated test also catches NaN.
    if (!(totalTime > 0) || frameLength < 1) {
        Finish();
        return;
    }
    // Nearest frame, ties to even (the default rounding mode).
    const double index =
        std::nearbyint((Engine::Time::timeAsDouble() - _triggeredTime) / static_cast<double>(totalTime) * frameLength);
    // Rounding ends the effect half a frame early: 8 frames over 0.4 s reach index 8 at about
    // 0.375 s.
    if (index >= frameLength) {
        Finish();
    } else if (static_cast<int>(index) != _playingIndex) {
        SetFrameIndex(static_cast<int>(index));
    }
}

void HitEffectControl::Finish() {
    SetFrameIndex(-1);
    // Cleared before the return, so that a Play call following it is not refused.
    _isPlaying = false;
    Managers::HitEffectManager::ReturnHitEffect(this, _returnPoolIndex);
}

void HitEffectControl::SetFrameIndex(int index) {
    _playingIndex = index;
    if (!thisRenderer) {
        return;
    }
    thisRenderer->GetPropertyBlock(_block);
    _block.SetInt(ShaderIDFrameIndex(), index);
    thisRenderer->SetPropertyBlock(_block);
}

} // namespace ORVANE::Gameplay::Controls
