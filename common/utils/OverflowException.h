#pragma once

#include "common/utils/ArithmeticException.h"

namespace Tolvex::Common::Utils {

// A checked conversion or operation whose result does not fit its type.
class OverflowException : public ArithmeticException {
public:
    explicit OverflowException(const std::string& message = "Arithmetic operation resulted in an overflow.")
        : ArithmeticException(message) {}
};

} // namespace Tolvex::Common::Utils
