/*
 * Holds an early touch until HitTime + HoldTime and then scores it; a note never touched is left
 * to the base's miss check.
 */
#include "gameplay/controls/DragControl.h"

#include "gameplay/managers/ProgressManager.h"

namespace ORVANE::Gameplay::Controls {

void DragControl::UpdateNoteJudge() {
    if (IsPreJudged && !IsJudged && Managers::ProgressManager::NowTime() >= HitTime + HoldTime) {
        JudgeNote(HitAccuracy::Precise);
    }
}

NoteControl::HitAccuracy DragControl::GetAccuracy() const {
    return HitAccuracy::Precise;
}

} // namespace ORVANE::Gameplay::Controls
