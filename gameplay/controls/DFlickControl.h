#pragma once

#include "gameplay/controls/NoteControl.h"

namespace ORVANE::Gameplay::Controls {

// One note of a double flick: the first of a pair (DFlickNum 0) is hit by a press, the second (1) by a flick once
// its partner is pressed; the first note's view draws the line to its partner until both are judged.
class DFlickControl : public NoteControl {
public:
    DFlickControl(const Data::NoteData& data, TrackControl& track);

    // The paired note; an unpaired note points to itself.
    DFlickControl* OtherDFlick = nullptr;
    bool CanJudge = true;

    bool CanReturnNote() const override;
    void UpdateNoteOthers() override;
    void UpdateNoteOthersForce() override;
    void UpdateNoteJudge() override;
    HitAccuracy GetAccuracy() const override { return HitAccuracy::Precise; }
    int GetHitSoundIndex() const override { return CurrentData().DFlickNum == 0 ? 0 : 2; }

private:
    void HideLine();

    bool _dFlickInited = false;
    float _otherStartHeight = -1;
};

} // namespace ORVANE::Gameplay::Controls
