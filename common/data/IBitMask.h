#pragma once

#include <concepts>
#include <cstdint>

namespace Tolvex::Common::Data {

// A flag mask over a 32-bit integer: any value type with a `MaskValue()`.
template <class T>
concept IBitMask = requires(const T& mask) {
    { mask.MaskValue() } -> std::convertible_to<int32_t>;
};

} // namespace Tolvex::Common::Data
