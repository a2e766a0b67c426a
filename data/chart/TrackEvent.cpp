/*
 * Orders events by start time and then end time, the order the search in GameplayUtility needs,
 * with identity and null settled first.
 */
#include "data/chart/TrackEvent.h"

#include "common/utils/CompareUtil.h"

namespace ORVANE::Data {

using Tolvex::Common::Utils::CompareFloat;

int TrackEvent::CompareTo(const TrackEvent* other) const {
    if (other == this) {
        return 0;
    }
    if (other == nullptr) {
        return 1;
    }
    const int byStart = CompareFloat(StartTime, other->StartTime);
    return byStart != 0 ? byStart : CompareFloat(EndTime, other->EndTime);
}

} // namespace ORVANE::Data
