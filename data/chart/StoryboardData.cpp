#include "data/chart/StoryboardData.h"

namespace ORVANE::Data {

ChartArray<TrackEvent>* StoryboardData::GetEventByIndex(int index) {
    switch (index) {
    case 0:
        return &MoveXEvent;
    case 1:
        return &MoveYEvent;
    case 2:
        return &MoveZEvent;
    case 3:
        return &RotateXEvent;
    case 4:
        return &RotateYEvent;
    case 5:
        return &RotateZEvent;
    case 6:
        return &ScaleXEvent;
    case 7:
        return &ScaleYEvent;
    case 8:
        return &ScaleZEvent;
    case 9:
        return &ColorREvent;
    case 10:
        return &ColorGEvent;
    case 11:
        return &ColorBEvent;
    case 12:
        return &AlphaEvent;
    case 13:
        return &TextEvent;
    default:
        return nullptr;
    }
}

const ChartArray<TrackEvent>* StoryboardData::GetEventByIndex(int index) const {
    return const_cast<StoryboardData*>(this)->GetEventByIndex(index);
}

void StoryboardData::InitEventByIndex(int index, int length) {
    if (ChartArray<TrackEvent>* array = GetEventByIndex(index))
        *array = MakeChartArray<TrackEvent>(length);
}

} // namespace ORVANE::Data
