/*
 * Drives one note from its approach to its result, once per OnUpdate call. The track's distance
 * gives the note's height, which decides whether it borrows a pooled view or gives it back.
 * HitNote only marks a press; the virtual judge and miss steps later turn it into a result through
 * JudgeNote, which takes effect once. Those steps run with or without a view, so scoring doesn't
 * depend on what is shown. Fake notes skip scoring and fire their effect by the clock.
 */
#include "gameplay/controls/NoteControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/DataManager.h"
#include "gameplay/managers/HapticManager.h"
#include "gameplay/managers/HitEffectManager.h"
#include "gameplay/managers/HitSoundManager.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/NotePoolManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/views/DFlickNoteView.h"
#include "gameplay/views/HoldNoteView.h"
#include "gameplay/views/NoteView.h"
#include "services/global/GlobalSettings.h"

namespace ORVANE::Gameplay::Controls {

using Managers::JudgementManager;
using Managers::ProgressManager;

// The track's distances at the start and the end are sampled once here, so the height later needs
// only the track's current distance.
NoteControl::NoteControl(const Data::NoteData& data, TrackControl& track)
    : HitTime(data.HitTime), HoldTime(data.HoldTime), StartDistance(track.GetDistance(data.HitTime)),
      EndDistance(track.GetDistance(data.HitTime + data.HoldTime)), _data(data), _track(track) {}

bool NoteControl::CanReturnNote() const {
    // A fake note is never judged: its invisible view goes back once its time is over.
    return IsJudged || _data.IsFake();
}

// With StartDistance 12, NowDistance 9 and LocalSpeed 1.5 the height is 4.5. It goes below zero
// once the track has moved past the note, except for a hold, which stays at the line while its
// body shortens.
float NoteControl::CalculateNoteHeight() const {
    if (_data.IsHold() && HitTime < ProgressManager::NowTime()) {
        return 0.0f;
    }
    return (StartDistance - _track.NowDistance) * _data.LocalSpeed;
}

Engine::Vector3 NoteControl::GetNoteLocalPos() const {
    return Engine::Vector3(_data.PositionXOffset, _data.PositionYOffset, 0);
}

void NoteControl::OnUpdate() {
    const float now = ProgressManager::NowTime();
    const float height = CalculateNoteHeight();
    // A view is given back when the note is over or still too far up the track; in the second case
    // it is taken again later. The 0.2 s lets the fade in CurrentAlpha finish.
    const bool retired = (now > HitTime + HoldTime + 0.2f && CanReturnNote()) || height > _track.NowScale;
    if (retired) {
        if (NoteInstance != nullptr) {
            ReturnView();
        }
    } else {
        if (NoteInstance == nullptr) {
            TakeView();
        }
        if (NoteInstance != nullptr) {
            Engine::Transform* view = NoteInstance->transform();
            view->SetLocalPosition(Engine::Vector3(_data.PositionXOffset, height + _data.PositionYOffset, 0));
            view->SetLocalRotation(Engine::Quaternion::Euler(GetNoteLocalRot()));
            UpdateNoteRender(now);
            UpdateNoteOthers();
        }
    }
    // Judging comes before the miss check, so a pressed note whose time is up gets its own
    // accuracy and not Miss.
    UpdateNoteJudge();
    UpdateNoteMiss();
    if (_data.IsFake()) {
        UpdateFake(ProgressManager::NowTime());
    }
    if (NoteInstance != nullptr) {
        UpdateNoteOthersForce();
    }
}

// If no view can be had, NoteInstance stays null and the next update tries again.
void NoteControl::TakeView() {
    Managers::NotePoolManager* pools = Managers::NotePoolManager::Instance();
    if (pools == nullptr) {
        return;
    }
    Views::NoteView* view = pools->PrepareNote(_data.Type);
    if (view == nullptr) {
        return;
    }
    NoteInstance = view;
    if (_data.IsHold()) {
        HoldNoteInstance = dynamic_cast<Views::HoldNoteView*>(view);
    }
    std::shared_ptr<Engine::Material> material = _data.IsHighlighted ? view->HighLightMat() : view->NormalMat();
    if (_data.IsDFlick()) {
        DFlickNoteInstance = dynamic_cast<Views::DFlickNoteView*>(view);
        // The second note of a pair has its own two materials, so they replace the choice made
        // above.
        if (DFlickNoteInstance != nullptr && _data.DFlickNum == 1) {
            material =
                _data.IsHighlighted ? DFlickNoteInstance->OtherHighLightMat() : DFlickNoteInstance->OtherNormalMat();
        }
    }
    if (Engine::MeshRenderer* base = view->BaseTexture(); base != nullptr && material != nullptr) {
        base->SetSharedMaterial(material);
    }
    view->transform()->SetParent(_track.NoteTransform(), false);
}

void NoteControl::ReturnView() {
    if (Managers::NotePoolManager* pools = Managers::NotePoolManager::Instance()) {
        pools->ReturnNote(_data.Type, NoteInstance);
    }
    // The three pointers name the same view, so they are cleared together; one left behind would
    // still draw on a view that the pool may have lent to another note.
    NoteInstance = nullptr;
    HoldNoteInstance = nullptr;
    DFlickNoteInstance = nullptr;
}

float NoteControl::CurrentAlpha(float now) const {
    const float end = HitTime + HoldTime;
    if (IsJudged) {
        return 0.0f;
    }
    if (now > end) {
        // An unjudged note fades over 0.2 s: 0.1 s after its end it has half of LocalAlpha.
        return _data.IsFake() ? 0.0f : std::clamp(1.0f - 5.0f * (now - end), 0.0f, 1.0f) * _data.LocalAlpha;
    }
    return _data.LocalAlpha;
}

void NoteControl::UpdateNoteRender(float now) {
    TargetColor = Engine::Color(1, 1, 1, CurrentAlpha(now));
    // A hold's view is coloured later, in its UpdateNoteOthers, after the colour may have been
    // darkened for a lost hold.
    if (HoldNoteInstance == nullptr) {
        NoteInstance->SetColor(TargetColor);
    }
}

// True only for the press that marks the note, so overrides can hang their one-time work on it; a
// repeated press or a fake note gives false.
bool NoteControl::HitNote() {
    if (IsPreJudged || _data.IsFake()) {
        return false;
    }
    IsPreJudged = true;
    return true;
}

// HoldTime is left out here; HoldControl overrides this to count from the end of the note.
void NoteControl::UpdateNoteMiss() {
    if (!IsJudged && !_data.IsFake() && ProgressManager::NowTime() > HitTime + JudgementManager::BlurRange()) {
        JudgeNote(HitAccuracy::Miss);
    }
}

void NoteControl::JudgeNote(HitAccuracy accuracy) {
    if (IsJudged) {
        return;
    }
    // Set before the event goes out, so a listener that calls back into this note cannot judge it
    // twice.
    IsJudged = true;
    if (_data.IsFake()) {
        return;
    }
    JudgementManager::OnNoteJudged().Invoke(_data.Type, accuracy);
    if (!_data.IsNoHitEffect()) {
        Managers::HitEffectManager::ShowHitEffect(accuracy, _track.transform(), GetNoteLocalPos(), GetNoteLocalRot());
    }
    // A hold has already played its sound at the press, in HitNote.
    if ((accuracy == HitAccuracy::Precise || accuracy == HitAccuracy::Great) && !_data.IsHold()) {
        PlayHitSoundAndHaptic();
    }
}

void NoteControl::PlayHitSoundAndHaptic() const {
    if (_data.IsNoHitSound()) {
        return;
    }
    Managers::HitSoundManager::Play(GetHitSoundIndex(), _track.TrackIndex());
    if (Global::GlobalSettings::CurrentSettings().UsingHaptic) {
        if (const Data::HapticVolume* volume = Managers::DataManager::FindHapticVolume(_data.Type)) {
            Managers::HapticManager::PrepareHaptic(*volume);
        }
    }
}

void NoteControl::UpdateFake(float now) {
    if (!IsFakeOutOfTime && now >= HitTime) {
        IsFakeOutOfTime = true;
        if (!_data.IsNoHitEffect()) {
            Managers::HitEffectManager::ShowHitEffect(HitAccuracy::Precise, _track.transform(), GetNoteLocalPos(),
                                                      GetNoteLocalRot());
        }
        if (!_data.IsNoHitSound()) {
            Managers::HitSoundManager::Play(GetHitSoundIndex(), _track.TrackIndex());
        }
    } else if (IsFakeOutOfTime && HitTime > now) {
        // When the clock is moved back before HitTime, the effect is armed again and fires on the
        // next pass.
        IsFakeOutOfTime = false;
    }
}

bool NoteControl::IsSettled(float now) const {
    if (NoteInstance != nullptr || !(now > HitTime + HoldTime + 0.2f) || !CanReturnNote()) {
        return false;
    }
    // CanReturnNote alone is not enough: the second note of a double flick allows its return even
    // before it is judged. Moving the clock back can make a settled note unsettled again.
    return IsJudged || (_data.IsFake() && IsFakeOutOfTime);
}

} // namespace ORVANE::Gameplay::Controls
