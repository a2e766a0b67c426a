#pragma once

#include "data/chart/ChartArray.h"
#include "data/chart/EventKind.h"
#include "data/chart/TrackEvent.h"

namespace ORVANE::Data {

// One storyboard object of a chart: fourteen event arrays in kind order, scale factors and the track it is attached
// to. Storyboard object i is drawn from storyboard resource record i (StoryboardConfig).
class StoryboardData {
public:
    static constexpr int EventRange = 14;

    ChartArray<TrackEvent> MoveXEvent;
    ChartArray<TrackEvent> MoveYEvent;
    ChartArray<TrackEvent> MoveZEvent;
    ChartArray<TrackEvent> RotateXEvent;
    ChartArray<TrackEvent> RotateYEvent;
    ChartArray<TrackEvent> RotateZEvent;
    ChartArray<TrackEvent> ScaleXEvent;
    ChartArray<TrackEvent> ScaleYEvent;
    ChartArray<TrackEvent> ScaleZEvent;
    ChartArray<TrackEvent> ColorREvent; // 0 to 255
    ChartArray<TrackEvent> ColorGEvent;
    ChartArray<TrackEvent> ColorBEvent;
    ChartArray<TrackEvent> AlphaEvent; // 0 to 1
    ChartArray<TrackEvent> TextEvent;
    float ScaleFactorX = 1;
    float ScaleFactorY = 1;
    float ScaleFactorZ = 1;
    int BindingMovementIndex = -1;

    // The fourteen kinds, numbered in declaration order.
    static const EventKindTable<StoryboardData, EventRange> EventKinds;

    // The array of kind `index`, or nullptr for an index outside 0 to 13.
    ChartArray<TrackEvent>* GetEventByIndex(int index) { return EventOfKind(*this, EventKinds, index); }
    const ChartArray<TrackEvent>* GetEventByIndex(int index) const { return EventOfKind(*this, EventKinds, index); }
    // As EventLayerData::InitEventByIndex, for kinds 0 to 13.
    void InitEventByIndex(int index, int length) { InitEventOfKind(*this, EventKinds, index, length); }
};

} // namespace ORVANE::Data
