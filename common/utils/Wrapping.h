#pragma once

#include <cstdint>
#include <limits>

namespace Tolvex::Common::Utils::Wrapping {

// Two's complement 32-bit arithmetic that wraps modulo 2^32 instead of overflowing (which C++ leaves undefined).
// Division truncates toward zero; the one quotient that does not fit, INT32_MIN / -1, wraps to INT32_MIN, and its
// remainder is 0. Dividing by zero stays the caller's business.

constexpr int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t Mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t Neg(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}
constexpr int32_t Div(int32_t a, int32_t b) {
    return b == -1 ? Neg(a) : a / b;
}
constexpr int32_t Rem(int32_t a, int32_t b) {
    return b == -1 ? 0 : a % b;
}

// The 64-bit forms, for counters.
constexpr int64_t Sub(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

} // namespace Tolvex::Common::Utils::Wrapping
