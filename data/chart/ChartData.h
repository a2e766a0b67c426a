#pragma once

#include <memory>
#include <vector>

#include "data/chart/BpmGroup.h"
#include "data/chart/CameraData.h"
#include "data/chart/ChartArray.h"
#include "data/chart/CustomEasingData.h"
#include "data/chart/StoryboardData.h"
#include "data/chart/TrackData.h"

namespace ORVANE::Data {

// One difficulty's chart as gameplay reads it: tempo map, tracks with notes and event layers, the camera,
// storyboard objects and custom easing curves. Times are song seconds after the chart offset.
class ChartData {
public:
    int Version = 0;                // 4 for the current format, 3 or more for the obsolete one
    float Offset = 0;               // seconds subtracted from every converted time
    int NoteCount = 0;              // judged notes; scores divide by it
    ChartArray<BpmGroup> BpmGroups; // sorted by ChangeBeat once complete
    ChartArray<TrackData> Tracks;   // the track index everywhere is the position here
    CameraData Camera;
    std::vector<std::shared_ptr<CustomEasingData>> CustomEasings; // a slot may stay empty
    std::vector<std::shared_ptr<StoryboardData>> Storyboards;
};

} // namespace ORVANE::Data
