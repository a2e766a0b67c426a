#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "common/algorithm/detail/ListIndex.h"

namespace Tolvex::Common::Algorithm {

// A std::vector used as a stack: push with push_back, take from the end with Pop.
template <class T> class StackList : public std::vector<T> {
public:
    StackList() = default;

    explicit StackList(std::int32_t capacity) {
        if (capacity < 0) {
            Detail::ThrowIndexOutOfRange();
        }
        this->reserve(static_cast<std::size_t>(capacity));
    }

    template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<const R&>, T>
    explicit StackList(const R& collection) {
        for (auto&& item : collection) {
            this->push_back(static_cast<T>(item));
        }
    }

    StackList(std::initializer_list<T> items) : std::vector<T>(items) {}

    std::int32_t Count() const { return Detail::CountOf(*this); }
    bool Empty() const { return this->empty(); }

    // Removes and returns the last item; fails with the out-of-range error when empty.
    T Pop() {
        if (this->empty()) {
            Detail::ThrowIndexOutOfRange();
        }
        T result = std::move(this->back());
        this->pop_back();
        return result;
    }

    // The last item, removed; nothing when empty.
    std::optional<T> TryPop() {
        if (this->empty()) {
            return std::nullopt;
        }
        return Pop();
    }
};

} // namespace Tolvex::Common::Algorithm
