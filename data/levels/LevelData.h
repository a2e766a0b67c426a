#pragma once

#include <memory>

#include "data/chart/ChartData.h"

namespace ORVANE::Data {

// A level: one song with its charts. Shared by reference: every reader of a level sees its run-time properties.
class LevelData {
public:
    std::shared_ptr<ChartData> UsingChart; // the chart loaded for play; none until loaded
};

} // namespace ORVANE::Data
