#pragma once

#include "data/chart/NoteData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "gameplay/managers/HitAccuracy.h"

namespace ORVANE::Gameplay::Views {
class NoteView;
class HoldNoteView;
class DFlickNoteView;
} // namespace ORVANE::Gameplay::Views

namespace ORVANE::Gameplay::Controls {

class TrackControl;

// The logic of one chart note: it moves, colours and retires the note, borrows a pooled view only while the note is
// visible, and runs the judgement rules all types share; the five subclasses add the rules of their type. Plain
// objects made once per level by the level builder and owned by their track.
class NoteControl {
public:
    using HitAccuracy = Managers::HitAccuracy;

    NoteControl(const Data::NoteData& data, TrackControl& track);
    virtual ~NoteControl() = default;
    NoteControl(const NoteControl&) = delete;
    NoteControl& operator=(const NoteControl&) = delete;

    Views::NoteView* NoteInstance = nullptr;
    Views::HoldNoteView* HoldNoteInstance = nullptr;
    Views::DFlickNoteView* DFlickNoteInstance = nullptr;

    const Data::NoteData& CurrentData() const { return _data; }
    TrackControl& Track() const { return _track; }
    const float HitTime;
    const float HoldTime;
    const float StartDistance;
    const float EndDistance;
    bool IsPreJudged = false;
    bool IsJudged = false;
    Engine::Color TargetColor{1, 1, 1, 1};
    bool IsFakeOutOfTime = false;

    // The per-frame step: retire or place the view, judge, miss, fake hit.
    void OnUpdate();
    // A touch fits the note: pre-judges it (false when already pre-judged or fake).
    virtual bool HitNote();
    // Makes the judgement final (once).
    void JudgeNote(HitAccuracy accuracy);
    // The note's distance from the judge line along its track (0 for a hold whose time has passed).
    float CalculateNoteHeight() const;

    virtual bool CanReturnNote() const;
    virtual void UpdateNoteOthers() {}
    virtual void UpdateNoteOthersForce() {}
    virtual void UpdateNoteJudge() = 0;
    virtual void UpdateNoteMiss();
    virtual Engine::Vector3 GetNoteLocalPos() const;
    virtual Engine::Vector3 GetNoteLocalRot() const { return Engine::Vector3::zero(); }
    virtual HitAccuracy GetAccuracy() const = 0;
    virtual int GetHitSoundIndex() const = 0;

    // Nothing in OnUpdate can change this note again while the clock does not go back.
    bool IsSettled(float now) const;

protected:
    // The hit sound and, when haptics are on, the haptic of the note's type.
    void PlayHitSoundAndHaptic() const;
    // The view's colour this frame from the note's state.
    float CurrentAlpha(float now) const;

private:
    void TakeView();
    void ReturnView();
    void UpdateNoteRender(float now);
    void UpdateFake(float now);

    const Data::NoteData& _data;
    TrackControl& _track;
};

} // namespace ORVANE::Gameplay::Controls
