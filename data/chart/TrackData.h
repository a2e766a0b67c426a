#pragma once

#include "data/chart/ChartArray.h"
#include "data/chart/EventLayerData.h"
#include "data/chart/NoteData.h"

namespace ORVANE::Data {

// One track: its notes, its event layers and how it is bound to other tracks (by their index in ChartData::Tracks).
class TrackData {
public:
    ChartArray<NoteData> Notes;             // sorted by (HitTime, HoldTime) after reading
    ChartArray<EventLayerData> EventLayers; // values of all layers add up (scale kinds multiply)
    int BindingMovementIndex = -1;          // the track this one moves with; -1 none
    int BindingEventIndex = -1; // a track whose layer events also drive this one, BindingEventOffset beats later
    float BindingEventOffset = 0;
    int BindingJudgementIndex = -1; // a track that receives this track's touch and flick state
    bool NoteSpeedFixing = false;   // the player's note speed is not applied to this track's notes
};

} // namespace ORVANE::Data
