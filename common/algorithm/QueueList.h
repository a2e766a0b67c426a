#pragma once

#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <vector>

#include "common/algorithm/detail/ListIndex.h"

namespace Tolvex::Common::Algorithm {

// A list read front to back through a cursor: reading never shifts or removes items, so the same content can be
// replayed from the start. It is a std::vector with every one of its operations, plus the cursor.
template <class T> class QueueList : public std::vector<T> {
public:
    QueueList() = default;

    explicit QueueList(std::int32_t capacity) {
        if (capacity < 0) {
            Detail::ThrowIndexOutOfRange();
        }
        this->reserve(static_cast<std::size_t>(capacity));
    }

    template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<const R&>, T>
    explicit QueueList(const R& collection) {
        for (auto&& item : collection) {
            this->push_back(static_cast<T>(item));
        }
    }

    QueueList(std::initializer_list<T> items) : std::vector<T>(items) {}

    std::int32_t Count() const { return Detail::CountOf(*this); }

    // The read cursor; written without a range check.
    std::int32_t IndexNext() const { return _indexNext; }
    void SetIndexNext(std::int32_t value) { _indexNext = value; }

    // Count minus the cursor; negative once the cursor has been moved past the end.
    std::int32_t RemainCount() const { return Detail::WrapSub(Count(), _indexNext); }
    bool HasNext() const { return _indexNext < Count(); }

    // Advances the cursor, then reads the item at the old cursor (so a failed read has already moved it).
    T& Next() {
        const std::int32_t index = _indexNext;
        _indexNext = Detail::WrapAdd(_indexNext, 1);
        return (*this)[Detail::CheckedIndex(index, this->size())];
    }

    T& Peek() { return (*this)[Detail::CheckedIndex(_indexNext, this->size())]; }
    const T& Peek() const { return (*this)[Detail::CheckedIndex(_indexNext, this->size())]; }

    void Skip() { _indexNext = Detail::WrapAdd(_indexNext, 1); }
    void Restart() { _indexNext = 0; }

    void ClearAndRestart() {
        _indexNext = 0;
        this->clear();
    }

    T GetNextOrDefault(T defaultValue = T{}) { return HasNext() ? Next() : defaultValue; }
    T PeekOrDefault(T defaultValue = T{}) const { return HasNext() ? Peek() : defaultValue; }

private:
    std::int32_t _indexNext = 0;
};

} // namespace Tolvex::Common::Algorithm
