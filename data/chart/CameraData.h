#pragma once

#include "data/chart/ChartArray.h"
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

    // The array of kind `index`, or nullptr for an index outside 0 to 6.
    ChartArray<TrackEvent>* GetEventByIndex(int index);
    const ChartArray<TrackEvent>* GetEventByIndex(int index) const;
    // As EventLayerData::InitEventByIndex, for kinds 0 to 6.
    void InitEventByIndex(int index, int length);
};

} // namespace ORVANE::Data
