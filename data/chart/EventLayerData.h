#pragma once

#include "data/chart/ChartArray.h"
#include "data/chart/EventKind.h"
#include "data/chart/TrackEvent.h"

namespace ORVANE::Data {

// One event layer of a track. The kind index of the chart format puts Scale (6) before Alpha (7), unlike the
// declaration order.
class EventLayerData {
public:
    static constexpr int EventRange = 12;

    ChartArray<TrackEvent> MoveXEvent;
    ChartArray<TrackEvent> MoveYEvent;
    ChartArray<TrackEvent> MoveZEvent;
    ChartArray<TrackEvent> RotateXEvent;
    ChartArray<TrackEvent> RotateYEvent;
    ChartArray<TrackEvent> RotateZEvent;
    ChartArray<TrackEvent> AlphaEvent;
    ChartArray<TrackEvent> ScaleEvent;
    ChartArray<TrackEvent> SpeedEvent;
    ChartArray<TrackEvent> GlobalScaleEvent;
    ChartArray<TrackEvent> JudgeScaleEvent;
    ChartArray<TrackEvent> JudgeOffsetEvent;

    // The twelve kinds in declaration order with their numbers: Scale is kind 6 and Alpha kind 7. The first nine
    // rows are the obsolete format's kinds 0 to 8, in its order.
    static const EventKindTable<EventLayerData, EventRange> EventKinds;

    // The array of kind `index`, or nullptr for an index outside 0 to 11 (the array itself may be absent).
    ChartArray<TrackEvent>* GetEventByIndex(int index) { return EventOfKind(*this, EventKinds, index); }
    const ChartArray<TrackEvent>* GetEventByIndex(int index) const { return EventOfKind(*this, EventKinds, index); }

    // Replaces the array of kind `index` with `length` unfilled slots; an index outside 0 to 11 does nothing.
    // Throws Engine::ArgumentOutOfRangeException for a negative length.
    void InitEventByIndex(int index, int length) { InitEventOfKind(*this, EventKinds, index, length); }
};

} // namespace ORVANE::Data
