#pragma once

#include "gameplay/controls/NoteControl.h"

namespace ORVANE::Gameplay::Controls {

// A press held until the note's end: the press fixes the accuracy, and the note is judged with it at its end if it
// was held (a release is forgiven for 0.05 s of real time, and a long hold for its last 0.2 s).
class HoldControl : public NoteControl {
public:
    HoldControl(const Data::NoteData& data, TrackControl& track);

    bool IsHolding = true;
    HitAccuracy TargetAccuracy = HitAccuracy::Precise;

    bool HitNote() override;
    void UpdateNoteOthers() override;
    void UpdateNoteOthersForce() override;
    void UpdateNoteJudge() override;
    void UpdateNoteMiss() override;
    HitAccuracy GetAccuracy() const override;
    int GetHitSoundIndex() const override { return 0; }

private:
    bool _didHold = false;
    bool _holdEnded = false;
    float _movedTime = 0;
    float _lastEffectTime = 0;
    int _lastEffectFrame = -1;
};

} // namespace ORVANE::Gameplay::Controls
