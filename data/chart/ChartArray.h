#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Exceptions.h"

namespace ORVANE::Data {

// An array of chart records with the three states a chart text can leave it in: absent (std::nullopt, no header
// line was read), a list of slots (possibly empty), and slots not yet filled (nullptr) between a count header and its
// data lines. Records are shared objects, so one record can sit in two arrays and keeps its identity when an array
// is rebuilt.
template <class T> using ChartArray = std::optional<std::vector<std::shared_ptr<T>>>;

// A new array of `length` unfilled slots; a negative length throws Engine::ArgumentOutOfRangeException.
template <class T> ChartArray<T> MakeChartArray(long long length) {
    if (length < 0) {
        throw Engine::ArgumentOutOfRangeException("An array cannot have a negative length.");
    }
    return std::vector<std::shared_ptr<T>>(static_cast<std::size_t>(length));
}

} // namespace ORVANE::Data
