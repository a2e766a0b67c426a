#pragma once

#include "data/chart/NoteAttribute.h"
#include "data/chart/NoteType.h"

namespace ORVANE::Data {

// One note of a track. Times are song seconds after the chart offset.
class NoteData {
public:
    NoteType Type = NoteType::Click;
    float HitTime = 0;
    float HoldTime = 0; // 0 for notes that are not holds
    int DFlickKey = 0;  // pairs the two halves of a double flick
    int DFlickNum = 0;  // which half of its pair the note is
    float LocalSpeed = 1;
    float LocalAlpha = 1;
    NoteAttribute Attribute = NoteAttribute::None;
    int BindingEventIndex = -1;   // read and kept; nothing acts on it
    float BindingEventOffset = 0; // likewise
    float PositionXOffset = 0;
    float PositionYOffset = 0;
    bool IsHighlighted = false; // another note has the same hit millisecond

    bool IsFake() const { return HasFlag(Attribute, NoteAttribute::IsFake); }
    bool IsNoHitSound() const { return HasFlag(Attribute, NoteAttribute::IsNoHitSound); }
    bool IsNoHitEffect() const { return HasFlag(Attribute, NoteAttribute::IsNoHitEffect); }
    bool IsHold() const { return Type == NoteType::Hold; }
    bool IsDFlick() const { return Type == NoteType::DFlick; }

    // 0 for the same note, 1 against none, else by HitTime, then HoldTime (NaN before every number).
    int CompareTo(const NoteData* other) const;
    int CompareTo(const NoteData& other) const { return CompareTo(&other); }
};

} // namespace ORVANE::Data
