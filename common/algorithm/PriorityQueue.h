#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <utility>
#include <vector>

#include "common/algorithm/detail/ListIndex.h"
#include "common/utils/CompareUtil.h"

namespace Tolvex::Common::Algorithm {

// A binary min-heap in one array with 1-based slots. Slot 0 holds a default-made placeholder that is never compared
// or returned. Ties never move up: an item equal to its parent stays below it, and between equal children the left
// one is taken. Items order by their own three-way comparison, or by the given comparer type.
template <class T, class Comparer = Utils::DefaultComparer>
requires Utils::ThreeWayComparer<Comparer, T> && std::default_initializable<T>
class PriorityQueue {
public:
    PriorityQueue() : PriorityQueue(0) {}

    explicit PriorityQueue(std::int32_t capacity, Comparer comparer = Comparer{}) : _comparer(std::move(comparer)) {
        if (capacity < -1) {
            Detail::ThrowIndexOutOfRange();
        }
        _heap.reserve(static_cast<std::size_t>(capacity) + 1);
        _heap.emplace_back();
    }

    // All items appended in sequence order, then each slot floated in increasing order.
    template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<R>, T>
    explicit PriorityQueue(R&& collection, Comparer comparer = Comparer{}) : PriorityQueue(0, std::move(comparer)) {
        for (auto&& item : collection) {
            _heap.push_back(static_cast<T>(item));
        }
        for (std::size_t i = 1; i < _heap.size(); ++i) {
            Float(i);
        }
    }

    PriorityQueue(std::initializer_list<T> collection) : PriorityQueue(std::views::all(collection)) {}

    std::int32_t Count() const { return static_cast<std::int32_t>(_heap.size()) - 1; }
    bool HasNext() const { return _heap.size() > 1; }

    std::int32_t Capacity() const { return static_cast<std::int32_t>(_heap.capacity()) - 1; }

    // Sets the array's capacity to value + 1; below the array's count it fails with the out-of-range error.
    void SetCapacity(std::int32_t value) {
        if (value < -1 || static_cast<std::size_t>(value) + 1 < _heap.size()) {
            Detail::ThrowIndexOutOfRange();
        }
        const std::size_t wanted = static_cast<std::size_t>(value) + 1;
        if (wanted == _heap.capacity()) {
            return;
        }
        std::vector<T> resized;
        resized.reserve(wanted);
        for (auto& item : _heap) {
            resized.push_back(std::move(item));
        }
        _heap.swap(resized);
    }

    void Push(T item) {
        _heap.push_back(std::move(item));
        Float(_heap.size() - 1);
    }

    // Removes and returns a smallest item; fails with the out-of-range error on an empty queue.
    T Pop() {
        RequireItem();
        T result = std::move(_heap[1]);
        RemoveTop();
        return result;
    }

    const T& Peek() const {
        RequireItem();
        return _heap[1];
    }

    // Removes a smallest item like Pop without returning it.
    void Discard() {
        RequireItem();
        RemoveTop();
    }

    void Clear() {
        _heap.clear();
        _heap.emplace_back();
    }

private:
    void RequireItem() const {
        if (_heap.size() < 2) {
            Detail::ThrowIndexOutOfRange();
        }
    }

    int Compare(const T& x, const T& y) { return Utils::CompareWith(_comparer, x, y); }

    void RemoveTop() {
        const std::size_t n = _heap.size();
        if (n != 2) {
            _heap[1] = std::move(_heap[n - 1]);
        }
        _heap.pop_back();
        if (n != 2) {
            Sink(1);
        }
    }

    // Restores the heap upwards from slot i, carrying the item in hand.
    void Float(std::size_t i) {
        T item = std::move(_heap[i]);
        while (i > 1) {
            const std::size_t parent = i / 2;
            if (Compare(_heap[parent], item) <= 0) {
                break;
            }
            _heap[i] = std::move(_heap[parent]);
            i = parent;
        }
        _heap[i] = std::move(item);
    }

    // Restores the heap downwards from slot i, carrying the item in hand.
    void Sink(std::size_t i) {
        const std::size_t n = _heap.size();
        T item = std::move(_heap[i]);
        std::size_t child = 2 * i;
        while (child < n) {
            if (child + 1 < n && Compare(_heap[child], _heap[child + 1]) > 0) {
                ++child;
            }
            if (Compare(_heap[child], item) >= 0) {
                break;
            }
            _heap[i] = std::move(_heap[child]);
            i = child;
            child = 2 * i;
        }
        _heap[i] = std::move(item);
    }

    std::vector<T> _heap;
    [[no_unique_address]] Comparer _comparer;
};

} // namespace Tolvex::Common::Algorithm
