#pragma once

#include <vector>

#include "services/global/UnlockLogic.h"

namespace ORVANE::Global {

// A group of unlock conditions authored in the chapter and level assets, combined by AND (`allAnd`) or OR.
class UnlockLogicGroup {
public:
    std::vector<UnlockLogic> logics; // numbered from 0
    bool allAnd = true;
};

} // namespace ORVANE::Global
