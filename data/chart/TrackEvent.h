#pragma once

#include "data/chart/EaseUtility.h"

namespace ORVANE::Data {

// One timed change of one value: from StartValue at StartTime to EndValue at EndTime along an easing curve.
class TrackEvent {
public:
    float StartTime = 0;
    float EndTime = 0;
    float StartValue = 0;
    float EndValue = 0;
    Utils::EaseUtility::Ease EasingType = Utils::EaseUtility::Ease::Linear;
    float StartRange = 0;       // the used part of the curve: 0 = curve start
    float EndRange = 1;         // 1 = curve end
    int CustomEasingIndex = -1; // index into the chart's CustomEasings; negative = use EasingType
    float Duration = 0;         // speed segments only: distance travelled before the segment starts

    // 0 for the same event, 1 against none, else by StartTime, then EndTime (NaN before every number).
    int CompareTo(const TrackEvent* other) const;
    int CompareTo(const TrackEvent& other) const { return CompareTo(&other); }
};

} // namespace ORVANE::Data
