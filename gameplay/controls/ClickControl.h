#pragma once

#include "gameplay/controls/NoteControl.h"

namespace ORVANE::Gameplay::Controls {

// A tap: judged in the frame of its touch, by how far the touch was from its time.
class ClickControl : public NoteControl {
public:
    using NoteControl::NoteControl;

    void UpdateNoteJudge() override;
    HitAccuracy GetAccuracy() const override;
    int GetHitSoundIndex() const override { return 0; }
};

} // namespace ORVANE::Gameplay::Controls
