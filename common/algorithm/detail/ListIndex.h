#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace Tolvex::Common::Algorithm::Detail {

// The error our lists raise on a bad index or range, the same one std::vector::at raises.
[[noreturn]] inline void ThrowIndexOutOfRange() {
    throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
}

// A 32-bit signed index checked against a count; negative indexes are out of range.
inline std::size_t CheckedIndex(std::int32_t index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        ThrowIndexOutOfRange();
    }
    return static_cast<std::size_t>(index);
}

// 32-bit signed arithmetic that wraps on overflow instead of being undefined.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The count of a container as a 32-bit signed value.
template <class C> std::int32_t CountOf(const C& container) {
    return static_cast<std::int32_t>(container.size());
}

} // namespace Tolvex::Common::Algorithm::Detail
