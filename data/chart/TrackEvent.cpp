#include "data/chart/TrackEvent.h"

#include "services/utils/Utility.h"

namespace ORVANE::Data {

int TrackEvent::CompareTo(const TrackEvent* other) const {
    if (other == this)
        return 0;
    if (other == nullptr)
        return 1;
    const int byStart = Utils::ThreeWayCompare(StartTime, other->StartTime);
    return byStart != 0 ? byStart : Utils::ThreeWayCompare(EndTime, other->EndTime);
}

} // namespace ORVANE::Data
