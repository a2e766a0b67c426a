/*
 * Orders notes by hit time and then hold time, settling identity and null before any field of the
 * other note is read.
 */
#include "data/chart/NoteData.h"

#include "common/utils/CompareUtil.h"

namespace ORVANE::Data {

using Tolvex::Common::Utils::CompareFloat;

int NoteData::CompareTo(const NoteData* other) const {
    if (other == this) {
        return 0;
    }
    if (other == nullptr) {
        return 1;
    }
    const int byHit = CompareFloat(HitTime, other->HitTime);
    return byHit != 0 ? byHit : CompareFloat(HoldTime, other->HoldTime);
}

} // namespace ORVANE::Data
