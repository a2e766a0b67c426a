#include "data/chart/BpmGroup.h"

#include "services/utils/Utility.h"

namespace ORVANE::Data {

int BpmGroup::CompareTo(const BpmGroup* other) const {
    if (other == this)
        return 0;
    if (other == nullptr)
        return 1;
    return Utils::ThreeWayCompare(ChangeBeat, other->ChangeBeat);
}

} // namespace ORVANE::Data
