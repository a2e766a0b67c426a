/*
 * Runs both notes of a double flick, which reach each other through OtherDFlick and fall back to
 * themselves when it is null. A press only marks a note; UpdateNoteJudge scores it once its end
 * time has come, the second also needing its partner pressed or fake. A first note left unpressed
 * bars its partner through CanJudge. The first note's view alone draws the link line, placed anew
 * in each update.
 */
#include "gameplay/controls/DFlickControl.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/views/DFlickNoteView.h"

namespace ORVANE::Gameplay::Controls {

using Managers::ProgressManager;

DFlickControl::DFlickControl(const Data::NoteData& data, TrackControl& track) : NoteControl(data, track) {}

bool DFlickControl::CanReturnNote() const {
    if (CurrentData().DFlickNum != 0) {
        return true;
    }
    // The first note keeps its view (and the link line) until its partner is judged; a fake partner never is.
    const DFlickControl* other = OtherDFlick != nullptr ? OtherDFlick : this;
    return other->IsJudged || other->CurrentData().IsFake() || CurrentData().IsFake();
}

void DFlickControl::UpdateNoteJudge() {
    if (!IsPreJudged || IsJudged || ProgressManager::NowTime() < HitTime + HoldTime) {
        return;
    }
    const int num = CurrentData().DFlickNum;
    if (num == 0) {
        JudgeNote(HitAccuracy::Precise);
    } else if (num == 1 && CanJudge) {
        const DFlickControl* other = OtherDFlick != nullptr ? OtherDFlick : this;
        // A fake partner can never become pressed, so it counts as pressed here. Otherwise the
        // check repeats in each update until the partner is pressed or the base's miss check ends
        // the wait.
        if (other->IsPreJudged || other->CurrentData().IsFake()) {
            JudgeNote(HitAccuracy::Precise);
        }
    }
}

void DFlickControl::UpdateNoteOthers() {
    const float now = ProgressManager::NowTime();
    if (CurrentData().DFlickNum == 0 && !CurrentData().IsFake() && OtherDFlick != nullptr &&
        now > HitTime + HoldTime + Managers::JudgementManager::BlurRange() && !IsPreJudged) {
        // With CanJudge off the partner can no longer score Precise, so it runs into the base's
        // miss check even if it was flicked.
        OtherDFlick->CanJudge = false;
    }
    // UpdateNoteRender has just reset the colour to white, so the grey is applied again in each
    // update; the alpha is kept for the fade.
    if (!CanJudge && NoteInstance != nullptr) {
        TargetColor = Engine::Color(0.5f, 0.5f, 0.5f, TargetColor.a);
        NoteInstance->SetColor(TargetColor);
    }
}

void DFlickControl::HideLine() {
    if (DFlickNoteInstance == nullptr) {
        return;
    }
    if (Engine::LineRenderer* line = DFlickNoteInstance->DFlickLine()) {
        line->SetEnabled(false);
        line->gameObject()->SetActive(false);
    }
}

void DFlickControl::UpdateNoteOthersForce() {
    if (DFlickNoteInstance == nullptr) {
        return;
    }
    Engine::LineRenderer* line = DFlickNoteInstance->DFlickLine();
    if (line == nullptr) {
        return;
    }
    if (CurrentData().DFlickNum != 0) {
        HideLine();
        return;
    }
    const DFlickControl& other = OtherDFlick != nullptr ? *OtherDFlick : *this;
    const float now = ProgressManager::NowTime();
    if (now > other.HitTime && now > HitTime) {
        HideLine();
        return;
    }
    // HideLine may have switched off both the object and the renderer, so both are switched on
    // again.
    line->gameObject()->SetActive(true);
    line->SetEnabled(true);
    const float h0 = CalculateNoteHeight();
    const float h1 = other.CalculateNoteHeight();
    Engine::Vector3 p0 = Track().transform()->TransformPoint(Engine::Vector3(0, h0, 0));
    Engine::Vector3 p1 = other.Track().transform()->TransformPoint(Engine::Vector3(0, h1, 0));
    const float s1 = other.Track().NowScale;
    // While the partner is still beyond its track's visible length, the line's far end grows out
    // of the near end. With a first excess of 4, an excess of 4 puts p1 on p0, 1 puts it three
    // quarters of the way, and 0 at its true place.
    if (h1 > s1) {
        if (!_dFlickInited) {
            _dFlickInited = true;
            _otherStartHeight = h1 - s1;
        }
        if (_otherStartHeight != 0.0f) {
            p1 = p1 - (p1 - p0) * ((h1 - s1) / _otherStartHeight);
        }
    }
    // Once this note's time has passed, the near end slides towards the partner: with times 10 and
    // 12, at 11 it is halfway. The early return above keeps the fraction from passing 1.
    if (now > HitTime && h0 < Track().NowScale && other.HitTime != HitTime) {
        p0 = p0 + (p1 - p0) * ((now - HitTime) / (other.HitTime - HitTime));
    }
    line->SetUseWorldSpace(true);
    if (line->positionCount() != 2) {
        line->SetPositionCount(2);
    }
    line->SetPosition(0, p0);
    line->SetPosition(1, p1);
}

} // namespace ORVANE::Gameplay::Controls
