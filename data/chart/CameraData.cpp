#include "data/chart/CameraData.h"

namespace ORVANE::Data {

ChartArray<TrackEvent>* CameraData::GetEventByIndex(int index) {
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
        return &FOVEvent;
    default:
        return nullptr;
    }
}

const ChartArray<TrackEvent>* CameraData::GetEventByIndex(int index) const {
    return const_cast<CameraData*>(this)->GetEventByIndex(index);
}

void CameraData::InitEventByIndex(int index, int length) {
    if (ChartArray<TrackEvent>* array = GetEventByIndex(index))
        *array = MakeChartArray<TrackEvent>(length);
}

} // namespace ORVANE::Data
