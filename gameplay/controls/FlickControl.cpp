/*
 * Scores a marked flick in the first update at or after HitTime + HoldTime, so an early flick
 * waits and its offset costs nothing.
 */
#include "gameplay/controls/FlickControl.h"

#include "gameplay/managers/ProgressManager.h"

namespace ORVANE::Gameplay::Controls {

void FlickControl::UpdateNoteJudge() {
    if (IsPreJudged && !IsJudged && Managers::ProgressManager::NowTime() >= HitTime + HoldTime) {
        JudgeNote(HitAccuracy::Precise);
    }
}

NoteControl::HitAccuracy FlickControl::GetAccuracy() const {
    return HitAccuracy::Precise;
}

} // namespace ORVANE::Gameplay::Controls
