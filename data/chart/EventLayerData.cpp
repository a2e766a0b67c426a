/*
 * Ties each event array of a layer to its name and number, for lookup by number and for walks by
 * row.
 */
#include "data/chart/EventLayerData.h"

namespace ORVANE::Data {

// Row and number differ in two places: AlphaEvent is row 6 with number 7, ScaleEvent row 7 with
// number 6.
const EventKindTable<EventLayerData, EventLayerData::EventRange> EventLayerData::EventKinds{{
    {"MoveXEvent", 0, &EventLayerData::MoveXEvent},
    {"MoveYEvent", 1, &EventLayerData::MoveYEvent},
    {"MoveZEvent", 2, &EventLayerData::MoveZEvent},
    {"RotateXEvent", 3, &EventLayerData::RotateXEvent},
    {"RotateYEvent", 4, &EventLayerData::RotateYEvent},
    {"RotateZEvent", 5, &EventLayerData::RotateZEvent},
    {"AlphaEvent", 7, &EventLayerData::AlphaEvent},
    {"ScaleEvent", 6, &EventLayerData::ScaleEvent},
    {"SpeedEvent", 8, &EventLayerData::SpeedEvent},
    {"GlobalScaleEvent", 9, &EventLayerData::GlobalScaleEvent},
    {"JudgeScaleEvent", 10, &EventLayerData::JudgeScaleEvent},
    {"JudgeOffsetEvent", 11, &EventLayerData::JudgeOffsetEvent},
}};

} // namespace ORVANE::Data
