/*
 * Ties the name and number of each storyboard event kind to the member holding its array, so that
 * access by index goes through one table.
 */
#include "data/chart/StoryboardData.h"

namespace ORVANE::Data {

// Rows follow the kind numbers from 0 to 13. A further kind needs its member, its row and a larger
// EventRange together.
const EventKindTable<StoryboardData, StoryboardData::EventRange> StoryboardData::EventKinds{{
    {"MoveXEvent", 0, &StoryboardData::MoveXEvent},
    {"MoveYEvent", 1, &StoryboardData::MoveYEvent},
    {"MoveZEvent", 2, &StoryboardData::MoveZEvent},
    {"RotateXEvent", 3, &StoryboardData::RotateXEvent},
    {"RotateYEvent", 4, &StoryboardData::RotateYEvent},
    {"RotateZEvent", 5, &StoryboardData::RotateZEvent},
    {"ScaleXEvent", 6, &StoryboardData::ScaleXEvent},
    {"ScaleYEvent", 7, &StoryboardData::ScaleYEvent},
    {"ScaleZEvent", 8, &StoryboardData::ScaleZEvent},
    {"ColorREvent", 9, &StoryboardData::ColorREvent},
    {"ColorGEvent", 10, &StoryboardData::ColorGEvent},
    {"ColorBEvent", 11, &StoryboardData::ColorBEvent},
    {"AlphaEvent", 12, &StoryboardData::AlphaEvent},
    {"TextEvent", 13, &StoryboardData::TextEvent},
}};

} // namespace ORVANE::Data
