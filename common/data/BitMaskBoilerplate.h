/*
 * Wraps a 32-bit integer as a value type with bitwise operators, equality and a hash, so that it
 * can serve as a flag set and as a key in unordered containers.
 */
#pragma once

#include <cstdint>
#include <functional>

namespace Tolvex::Common::Data {

// A ready-made bit mask value: one 32-bit integer with the bitwise operators and value equality.
class BitMaskBoilerplate {
public:
    constexpr BitMaskBoilerplate(int32_t flagValue = 0) : _maskValue(flagValue) {} // implicit from an int, by design
    constexpr int32_t MaskValue() const { return _maskValue; }
    // Explicit, since an implicit conversion in both directions would make an expression such as
    // mask | 1 ambiguous.
    explicit constexpr operator int32_t() const { return _maskValue; }

    friend constexpr BitMaskBoilerplate operator|(BitMaskBoilerplate a, BitMaskBoilerplate b) {
        // The int result turns back into a mask through the implicit constructor.
        return a._maskValue | b._maskValue;
    }
    friend constexpr BitMaskBoilerplate operator&(BitMaskBoilerplate a, BitMaskBoilerplate b) {
        return a._maskValue & b._maskValue;
    }
    friend constexpr BitMaskBoilerplate operator^(BitMaskBoilerplate a, BitMaskBoilerplate b) {
        return a._maskValue ^ b._maskValue;
    }
    friend constexpr BitMaskBoilerplate operator~(BitMaskBoilerplate a) { return ~a._maskValue; }
    friend constexpr bool operator==(BitMaskBoilerplate a, BitMaskBoilerplate b) {
        return a._maskValue == b._maskValue;
    }

    constexpr bool Equals(BitMaskBoilerplate other) const { return _maskValue == other._maskValue; }
    constexpr int32_t GetHashCode() const { return _maskValue; }

private:
    int32_t _maskValue;
};

} // namespace Tolvex::Common::Data

template <> struct std::hash<Tolvex::Common::Data::BitMaskBoilerplate> {
    size_t operator()(Tolvex::Common::Data::BitMaskBoilerplate m) const noexcept {
        // Going through uint32_t prevents sign extension: a mask of -1 hashes to 0xFFFFFFFF even
        // where size_t has 64 bits.
        return static_cast<size_t>(static_cast<uint32_t>(m.GetHashCode()));
    }
};
