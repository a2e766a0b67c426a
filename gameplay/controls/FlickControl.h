#pragma once

#include "gameplay/controls/NoteControl.h"

namespace ORVANE::Gameplay::Controls {

// A quick move across the track: judged Precise once its time comes.
class FlickControl : public NoteControl {
public:
    using NoteControl::NoteControl;

    void UpdateNoteJudge() override;
    HitAccuracy GetAccuracy() const override;
    int GetHitSoundIndex() const override { return 2; }
};

} // namespace ORVANE::Gameplay::Controls
