#pragma once

#include <ranges>
#include <vector>

#include "common/algorithm/QueueList.h"

namespace Tolvex::Common::Algorithm {

// Builds a QueueList from any sequence.
class QueueListExtensions {
public:
    QueueListExtensions() = delete;

    // A new QueueList holding the items of the sequence in order.
    template <std::ranges::input_range R> static auto ToQueueList(const R& sequence) {
        using T = std::ranges::range_value_t<R>;
        return QueueList<T>(sequence);
    }
};

} // namespace Tolvex::Common::Algorithm
