#pragma once

#include "data/chart/ChartArray.h"
#include "data/chart/EventKind.h"
#include "data/chart/TrackEvent.h"

namespace ORVANE::Data {

// The chart's one camera: seven event arrays in kind order and the track it is attached to.
class CameraData {
public:
    static constexpr int EventRange = 7;

    ChartArray<TrackEvent> MoveXEvent;
    ChartArray<TrackEvent> MoveYEvent;
    ChartArray<TrackEvent> MoveZEvent;
    ChartArray<TrackEvent> RotateXEvent;
    ChartArray<TrackEvent> RotateYEvent;
    ChartArray<TrackEvent> RotateZEvent;
    ChartArray<TrackEvent> FOVEvent; // vertical field of view in degrees
    int BindingMovementIndex = -1;   // track the camera is attached to; -1 none

    // The seven kinds, numbered in declaration order.
    static const EventKindTable<CameraData, EventRange> EventKinds;

    // The array of kind `index`, or nullptr for an index outside 0 to 6.
    ChartArray<TrackEvent>* GetEventByIndex(int index) { return EventOfKind(*this, EventKinds, index); }
    const ChartArray<TrackEvent>* GetEventByIndex(int index) const { return EventOfKind(*this, EventKinds, index); }
    // As EventLayerData::InitEventByIndex, for kinds 0 to 6.
    void InitEventByIndex(int index, int length) { InitEventOfKind(*this, EventKinds, index, length); }
};

} // namespace ORVANE::Data
