#pragma once

#include <cstdint>

namespace Tolvex::Common::Data {

// What a Variant holds.
enum class VariantType : int32_t {
    None = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    Double = 4,
    Fraction = 5,
    FractionSimple = 6,
    String = 7,
    Object = 8,
};

} // namespace Tolvex::Common::Data
