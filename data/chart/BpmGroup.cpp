/*
 * Orders tempo groups by start beat; the null test has to come before other->ChangeBeat is read.
 */
#include "data/chart/BpmGroup.h"

#include "common/utils/CompareUtil.h"

namespace ORVANE::Data {

using Tolvex::Common::Utils::CompareFloat;

int BpmGroup::CompareTo(const BpmGroup* other) const {
    if (other == this) {
        return 0;
    }
    if (other == nullptr) {
        return 1;
    }
    return CompareFloat(ChangeBeat, other->ChangeBeat);
}

} // namespace ORVANE::Data
