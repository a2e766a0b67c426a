#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "data/chart/ChartData.h"

namespace ORVANE::Utils {

// Why a chart text did not read: the first failure the reader met.
struct ChartReadFailure {
    std::size_t Line = 0; // the line (current format) or record (obsolete format), from 1; 0 for the chart as a whole
    int Field = -1;       // the field of that line, the prefix or keyword being field 0; -1 for the line as a whole
    std::string Message;  // the reason, naming the line and field where there is one
};

// What the pure chart reader gives: the chart, or why there is none. Both are empty for a text in neither format
// (nor a cipher of one), which is not a failure: such a text is simply not a chart.
struct ChartReadResult {
    std::unique_ptr<Data::ChartData> Chart;
    std::optional<ChartReadFailure> Failure;
};

} // namespace ORVANE::Utils
