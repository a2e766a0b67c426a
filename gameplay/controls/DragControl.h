#pragma once

#include "gameplay/controls/NoteControl.h"

namespace ORVANE::Gameplay::Controls {

// Touched at any phase: judged Precise once its time comes, however early it was touched.
class DragControl : public NoteControl {
public:
    using NoteControl::NoteControl;

    void UpdateNoteJudge() override;
    HitAccuracy GetAccuracy() const override;
    int GetHitSoundIndex() const override { return 1; }
};

} // namespace ORVANE::Gameplay::Controls
