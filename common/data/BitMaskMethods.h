#pragma once

#include "common/data/IBitMask.h"

namespace Tolvex::Common::Data {

// Flag tests between any two bit masks.
struct BitMaskMethods {
    // True when the two masks share a set bit.
    template <IBitMask A, IBitMask B> static constexpr bool HasAnyFlag(const A& self, const B& mask) {
        return (static_cast<int32_t>(self.MaskValue()) & static_cast<int32_t>(mask.MaskValue())) != 0;
    }
    // True when every bit of mask is set in self (so always for an empty mask).
    template <IBitMask A, IBitMask B> static constexpr bool HasAllFlag(const A& self, const B& mask) {
        const int32_t m = static_cast<int32_t>(mask.MaskValue());
        return (static_cast<int32_t>(self.MaskValue()) & m) == m;
    }
};

} // namespace Tolvex::Common::Data
