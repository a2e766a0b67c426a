#include "data/chart/EventLayerData.h"

namespace ORVANE::Data {

ChartArray<TrackEvent>* EventLayerData::GetEventByIndex(int index) {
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
        return &ScaleEvent;
    case 7:
        return &AlphaEvent;
    case 8:
        return &SpeedEvent;
    case 9:
        return &GlobalScaleEvent;
    case 10:
        return &JudgeScaleEvent;
    case 11:
        return &JudgeOffsetEvent;
    default:
        return nullptr;
    }
}

const ChartArray<TrackEvent>* EventLayerData::GetEventByIndex(int index) const {
    return const_cast<EventLayerData*>(this)->GetEventByIndex(index);
}

void EventLayerData::InitEventByIndex(int index, int length) {
    if (ChartArray<TrackEvent>* array = GetEventByIndex(index))
        *array = MakeChartArray<TrackEvent>(length);
}

} // namespace ORVANE::Data
