#include "gameplay/controls/HoldControl.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/HitEffectManager.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/managers/StateManager.h"
#include "gameplay/views/HoldNoteView.h"

namespace ORVANE::Gameplay::Controls {

using Managers::JudgementManager;
using Managers::ProgressManager;

HoldControl::HoldControl(const Data::NoteData& data, TrackControl& track) : NoteControl(data, track) {}

NoteControl::HitAccuracy HoldControl::GetAccuracy() const {
    const float off = std::fabs(ProgressManager::NowTime() - HitTime);
    if (off > JudgementManager::MissRange()) {
        return HitAccuracy::Miss;
    }
    if (off > JudgementManager::PreciseRange()) {
        return HitAccuracy::Great;
    }
    return HitAccuracy::Precise;
}

bool HoldControl::HitNote() {
    if (!NoteControl::HitNote()) {
        return false;
    }
    TargetAccuracy = GetAccuracy();
    if (TargetAccuracy == HitAccuracy::Precise || TargetAccuracy == HitAccuracy::Great) {
        PlayHitSoundAndHaptic();
    }
    return true;
}

void HoldControl::UpdateNoteJudge() {
    if (IsPreJudged && !IsJudged && ProgressManager::NowTime() >= HitTime + HoldTime && IsHolding) {
        JudgeNote(TargetAccuracy);
    }
}

void HoldControl::UpdateNoteMiss() {
    if (!IsJudged && !CurrentData().IsFake() &&
        ProgressManager::NowTime() > HitTime + HoldTime + JudgementManager::BlurRange()) {
        JudgeNote(HitAccuracy::Miss);
    }
}

void HoldControl::UpdateNoteOthers() {
    const float now = ProgressManager::NowTime();
    const float height = CalculateNoteHeight();
    float remaining = 0.0f;
    if (now <= HitTime + HoldTime) {
        const float from = now < HitTime ? StartDistance : Track().NowDistance;
        remaining = std::fabs((EndDistance - from) * CurrentData().LocalSpeed);
    }
    const float size = std::min(remaining, Track().NowScale - height);
    if (HoldNoteInstance != nullptr) {
        HoldNoteInstance->SetAppliqueClip(size);
        const float body = std::max(5.0f * size - 2.0f, 0.0f);
        if (Engine::Transform* bodyTransform = HoldNoteInstance->HoldBodyTransform()) {
            bodyTransform->SetLocalScale(Engine::Vector3(1, body, 1));
        }
        if (Engine::Transform* end = HoldNoteInstance->HoldEndTransform()) {
            end->SetLocalPosition(Engine::Vector3(0, body + 2.0f, 0));
        }
    }
    if (!IsHolding && !CurrentData().IsFake()) {
        TargetColor = Engine::Color(0.75f, 0.75f, 0.75f, TargetColor.a);
    }
    if (HoldNoteInstance != nullptr) {
        HoldNoteInstance->SetColor(TargetColor);
    } else if (NoteInstance != nullptr) {
        NoteInstance->SetColor(TargetColor);
    }
}

void HoldControl::UpdateNoteOthersForce() {
    const float now = ProgressManager::NowTime();
    const float missRange = JudgementManager::MissRange();
    if (now < HitTime - missRange) {
        return;
    }
    // The order within the frame, settled once: the check point (did the finger hold 0.2 s before the end?) is
    // taken first, so the forgiveness test and the holding state of this frame read this frame's check point; then
    // held; then the release grace. A long hold whose check point falls in this frame is thus judged on the finger
    // as it is now.
    const bool longHold = HoldTime > 0.4f;
    if (longHold) {
        if (now <= HitTime + HoldTime - 0.2f) {
            _didHold = IsPreJudged && Track().IsFlicking && !_holdEnded;
        }
    } else {
        _didHold = IsPreJudged;
    }
    const bool forgiven = _didHold && now >= HitTime + (longHold ? HoldTime - 0.2f : 0.0f);
    const bool held = (IsPreJudged && Track().IsFlicking && !_holdEnded) || forgiven || CurrentData().IsFake();
    if (now > HitTime + missRange) {
        if (!Track().IsFlicking) {
            _holdEnded = true;
        }
        if (_movedTime > 0.05f) {
            IsHolding = false;
        } else if (held) {
            _movedTime = 0.0f;
        } else if (Managers::StateManager::IsPlaying()) {
            // The grace counts real time only while play runs: a pause during it does not lose the hold.
            _movedTime += Engine::Time::unscaledDeltaTime();
        }
    }
    // Repeated effects while held, on a fixed grid from the first one.
    if (now > HitTime + HoldTime - 0.1f || CurrentData().IsNoHitEffect() || !held) {
        return;
    }
    HitAccuracy accuracy = TargetAccuracy;
    if (CurrentData().IsFake()) {
        if (now < HitTime) {
            return;
        }
        accuracy = HitAccuracy::Precise;
    }
    const float period = 18.0f / Managers::LevelManager::NowBpm();
    // One effect a frame at most, however short the period (the grid then falls behind and catches up later).
    if (now >= _lastEffectTime + period && _lastEffectFrame != Engine::Time::frameCount()) {
        _lastEffectFrame = Engine::Time::frameCount();
        Managers::HitEffectManager::ShowHitEffect(accuracy, Track().transform(), GetNoteLocalPos(), GetNoteLocalRot());
        _lastEffectTime = _lastEffectTime <= 0.0f ? now : _lastEffectTime + period;
    }
}

} // namespace ORVANE::Gameplay::Controls
