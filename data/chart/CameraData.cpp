/*
 * Ties each camera event kind's name and number to its member array, the table through which
 * GetEventByIndex and InitEventByIndex find an array.
 */
#include "data/chart/CameraData.h"

namespace ORVANE::Data {

const EventKindTable<CameraData, CameraData::EventRange> CameraData::EventKinds{{
    {"MoveXEvent", 0, &CameraData::MoveXEvent},
    {"MoveYEvent", 1, &CameraData::MoveYEvent},
    {"MoveZEvent", 2, &CameraData::MoveZEvent},
    {"RotateXEvent", 3, &CameraData::RotateXEvent},
    {"RotateYEvent", 4, &CameraData::RotateYEvent},
    {"RotateZEvent", 5, &CameraData::RotateZEvent},
    {"FOVEvent", 6, &CameraData::FOVEvent},
}};

} // namespace ORVANE::Data
