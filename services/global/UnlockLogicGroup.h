#pragma once

#include <string>
#include <vector>

#include "services/global/UnlockLogic.h"

namespace ORVANE::Global {

// A group of unlock conditions authored in the chapter and level assets, combined by AND (`allAnd`) or OR.
class UnlockLogicGroup {
public:
    std::vector<UnlockLogic> logics; // numbered from 0
    bool allAnd = true;

    // Checks every condition in order. When the group passes, pays every cost that held (in an OR group too, all of
    // them) and returns true. Otherwise returns false with the failed conditions' numbers in `failedMessage` and pays
    // nothing; an empty group fails with an empty message.
    bool ExecuteLogics(std::string& failedMessage) const;
    // The number of a condition as the popup shows it: "Condition ①" for 0, "Condition ②" for 1 ...
    static std::string GetConditionNumber(int index);
    // One line per condition, joined by a line of "and" or "or"; every line ends with a line break. "" when empty.
    std::string ToString() const;
};

} // namespace ORVANE::Global
