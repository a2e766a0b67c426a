/*
 * Adds a read position to a vector so that its items can be walked in both directions. Moves and
 * peeks take their target from NextIndex or LastIndex, reads end in At, which checks the index,
 * and guards end in IsValid, which only compares. The Try and OrDefault forms evaluate the guard
 * first and then call the plain operation. Inherited vector operations such as erase or clear
 * leave the pointer alone, so it can end up outside the list.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <vector>

#include "common/algorithm/detail/ListIndex.h"

namespace Tolvex::Common::Algorithm {

// A std::vector with a movable index pointer. Next means one slot forward (pointer + 1), Last one slot back
// (pointer - 1). The plain operations check nothing beyond the list's own index check (and MoveNext/MoveLast have
// already moved the pointer when their read fails); the Try and OrDefault forms never fail and leave the pointer
// where it was when their guard fails.
template <class T> class PointerList : public std::vector<T> {
public:
    PointerList() = default;

    // Only reserves room: PointerList<int>(5) is empty, whereas PointerList<int>{5} picks the
    // initializer-list constructor and holds one item. The sign is tested before the cast, which
    // would turn -1 into a huge size.
    explicit PointerList(std::int32_t capacity) {
        if (capacity < 0) {
            Detail::ThrowIndexOutOfRange();
        }
        this->reserve(static_cast<std::size_t>(capacity));
    }

    template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<const R&>, T>
    explicit PointerList(const R& collection) {
        for (auto&& item : collection) {
            this->push_back(static_cast<T>(item));
        }
    }

    PointerList(std::initializer_list<T> items) : std::vector<T>(items) {}

    std::int32_t Count() const { return Detail::CountOf(*this); }

    std::int32_t IndexPointer() const { return _indexPointer; }
    void SetIndexPointer(std::int32_t value) { _indexPointer = value; }

    // Items after the pointer: with 5 items and pointer 1 it is 5 - 1 - 1 = 3. An empty list with
    // pointer 0 gives -1.
    std::int32_t RemainCountForward() const { return Detail::WrapSub(Detail::WrapSub(Count(), _indexPointer), 1); }
    std::int32_t RemainCountBackward() const { return _indexPointer; }

    void SetPointerToFirst(std::int32_t offset = 0) { _indexPointer = offset; }
    // The offset is added, so a negative one steps back from the end: with 5 items, -1 gives index
    // 3. On an empty list, offset 0 gives -1.
    void SetPointerToLast(std::int32_t offset = 0) {
        _indexPointer = Detail::WrapAdd(Detail::WrapSub(Count(), 1), offset);
    }

    bool IsPointerValid() const { return IsValid(_indexPointer); }
    bool IsNextValid() const { return IsValid(NextIndex()); }
    bool HasNext() const { return IsNextValid(); }
    bool IsLastValid() const { return IsValid(LastIndex()); }
    bool HasLast() const { return IsLastValid(); }

    T& Get() { return At(_indexPointer); }
    const T& Get() const { return At(_indexPointer); }

    // Steps before reading, so a fresh list, whose pointer is 0, yields its second item. To start
    // with the first item, set the pointer to -1.
    T& MoveNext() {
        SkipToNext();
        return Get();
    }

    T& MoveLast() {
        SkipToLast();
        return Get();
    }

    T& PeekNext() { return At(NextIndex()); }
    T& PeekLast() { return At(LastIndex()); }

    void SkipToNext() { _indexPointer = NextIndex(); }
    void SkipToLast() { _indexPointer = LastIndex(); }

    std::optional<T> TryGet() {
        return TryRead(IsPointerValid(), [this]() -> T& { return Get(); });
    }
    std::optional<T> TryMoveNext() {
        return TryRead(IsNextValid(), [this]() -> T& { return MoveNext(); });
    }
    std::optional<T> TryMoveLast() {
        return TryRead(IsLastValid(), [this]() -> T& { return MoveLast(); });
    }
    std::optional<T> TryPeekNext() {
        return TryRead(IsNextValid(), [this]() -> T& { return PeekNext(); });
    }
    std::optional<T> TryPeekLast() {
        return TryRead(IsLastValid(), [this]() -> T& { return PeekLast(); });
    }

    bool TrySkipToNext() {
        return TryDo(IsNextValid(), [this] { SkipToNext(); });
    }
    bool TrySkipToLast() {
        return TryDo(IsLastValid(), [this] { SkipToLast(); });
    }

    // The result is a copy, unlike the reference from Get, and defaultValue is constructed even
    // when the guard passes.
    T GetOrDefault(T defaultValue = T{}) { return IsPointerValid() ? Get() : defaultValue; }
    T MoveNextOrDefault(T defaultValue = T{}) { return IsNextValid() ? MoveNext() : defaultValue; }
    T MoveLastOrDefault(T defaultValue = T{}) { return IsLastValid() ? MoveLast() : defaultValue; }
    T PeekNextOrDefault(T defaultValue = T{}) { return IsNextValid() ? PeekNext() : defaultValue; }
    T PeekLastOrDefault(T defaultValue = T{}) { return IsLastValid() ? PeekLast() : defaultValue; }

private:
    std::int32_t NextIndex() const { return Detail::WrapAdd(_indexPointer, 1); }
    std::int32_t LastIndex() const { return Detail::WrapSub(_indexPointer, 1); }
    bool IsValid(std::int32_t index) const { return index >= 0 && index < Count(); }

    T& At(std::int32_t index) { return (*this)[Detail::CheckedIndex(index, this->size())]; }
    const T& At(std::int32_t index) const { return (*this)[Detail::CheckedIndex(index, this->size())]; }

    template <class Action> static bool TryDo(bool condition, Action action) {
        if (!condition) {
            return false;
        }
        action();
        return true;
    }

    // The getter runs only after the guard has passed, so a refused move leaves the pointer
    // unchanged. The reference it returns is copied into the optional.
    template <class Getter> static std::optional<T> TryRead(bool condition, Getter getter) {
        if (!condition) {
            return std::nullopt;
        }
        return getter();
    }

    // May hold any value, including -1 or Count(), since the setters do not check it. Copying the
    // list copies it too.
    std::int32_t _indexPointer = 0;
};

} // namespace Tolvex::Common::Algorithm
