#include "data/chart/NoteData.h"

#include "services/utils/Utility.h"

namespace ORVANE::Data {

int NoteData::CompareTo(const NoteData* other) const {
    if (other == this)
        return 0;
    if (other == nullptr)
        return 1;
    const int byHit = Utils::ThreeWayCompare(HitTime, other->HitTime);
    return byHit != 0 ? byHit : Utils::ThreeWayCompare(HoldTime, other->HoldTime);
}

} // namespace ORVANE::Data
