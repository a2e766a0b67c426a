/*
 * Judges a tap in the first update after its press, by the gap between the song clock and HitTime
 * at that moment, so the base's later miss check finds it already settled.
 */
#include "gameplay/controls/ClickControl.h"

#include <cmath>

#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/ProgressManager.h"

namespace ORVANE::Gameplay::Controls {

using Managers::JudgementManager;

void ClickControl::UpdateNoteJudge() {
    if (IsPreJudged && !IsJudged) {
        JudgeNote(GetAccuracy());
    }
}

NoteControl::HitAccuracy ClickControl::GetAccuracy() const {
    const float off = std::fabs(Managers::ProgressManager::NowTime() - HitTime);
    // The bounds are exclusive: a gap equal to GreatRange still gives Great.
    if (off > JudgementManager::GreatRange()) {
        return HitAccuracy::Blur;
    }
    if (off > JudgementManager::PreciseRange()) {
        return HitAccuracy::Great;
    }
    return HitAccuracy::Precise;
}

} // namespace ORVANE::Gameplay::Controls
