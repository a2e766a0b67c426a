#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Tolvex::Common::Data {

// A set of 32 flags in one unsigned 32-bit value: bit i is flag i. Finds its lowest set flag in constant time and
// enumerates its set flags from the lowest to the highest, one constant-time step per set flag.
struct BitStates {
    uint32_t state = 0;

    // Walks the set bits of a copy of the state, lowest first; `Current()` is -1 before the first step.
    class BitEnumerator {
    public:
        explicit constexpr BitEnumerator(uint32_t bits) : state(bits) {}
        constexpr bool MoveNext() {
            if (state == 0) {
                return false;
            }
            const uint32_t low = Private::LowBit(state);
            _current = Private::BitIndex(low);
            state ^= low;
            return true;
        }
        constexpr int Current() const { return _current; }

        uint32_t state; // the bits not visited yet

    private:
        int _current = -1;
    };

    // Writing through the indexer: flag index set or cleared; indices outside 0..31 change nothing.
    class Reference {
    public:
        constexpr Reference& operator=(bool value) {
            _owner->Set(_index, value);
            return *this;
        }
        constexpr operator bool() const { return _owner->Get(_index); }

    private:
        friend struct BitStates;
        constexpr Reference(BitStates* owner, int index) : _owner(owner), _index(index) {}
        BitStates* _owner;
        int _index;
    };

    constexpr BitStates() = default;
    explicit constexpr BitStates(uint32_t bits) : state(bits) {}

    // True when 0 <= index <= 31 and the bit is set; false for every other index.
    constexpr bool operator[](int index) const { return Get(index); }
    constexpr Reference operator[](int index) { return Reference(this, index); }

    constexpr bool Get(int index) const { return index >= 0 && index <= 31 && (state & (uint32_t{1} << index)) != 0; }
    constexpr void Set(int index, bool value) {
        if (index < 0 || index > 31) {
            return;
        }
        if (value) {
            state |= uint32_t{1} << index;
        } else {
            state &= ~(uint32_t{1} << index);
        }
    }

    // Index of the lowest set bit; -1 when no bit is set.
    constexpr int FirstValid() const { return Private::FirstValid(state); }

    static constexpr BitStates False() { return BitStates(0); }
    static constexpr BitStates True() { return BitStates(0xFFFFFFFFu); }

    constexpr BitEnumerator GetEnumerator() const { return BitEnumerator(state); }

    // Range-for over the indices of the set bits, lowest first.
    class Iterator {
    public:
        constexpr explicit Iterator(uint32_t remaining) : _remaining(remaining) {}
        constexpr int operator*() const { return Private::BitIndex(Private::LowBit(_remaining)); }
        constexpr Iterator& operator++() {
            _remaining ^= Private::LowBit(_remaining);
            return *this;
        }
        constexpr bool operator==(const Iterator&) const = default;

    private:
        uint32_t _remaining;
    };
    constexpr Iterator begin() const { return Iterator(state); }
    constexpr Iterator end() const { return Iterator(0); }

    // The state in upper-case hexadecimal without prefix or leading zeros ("FF00", "0").
    std::string ToString() const;

    constexpr bool operator==(const BitStates&) const = default;

private:
    struct Private {
        static constexpr uint32_t MAGIC_NUMBER = 0x05F66A47u;
        static constexpr std::array<int, 32> DECODE = [] {
            std::array<int, 32> table{};
            for (int i = 0; i < 32; ++i) {
                table[(MAGIC_NUMBER << i) >> 27] = i;
            }
            return table;
        }();

        static constexpr uint32_t LowBit(uint32_t bits) { return bits & (0u - bits); }
        static constexpr int BitIndex(uint32_t bit) { return DECODE[(bit * MAGIC_NUMBER) >> 27]; }
        static constexpr int FirstValid(uint32_t bits) { return bits == 0 ? -1 : BitIndex(LowBit(bits)); }
    };
};

} // namespace Tolvex::Common::Data
