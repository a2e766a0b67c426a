#pragma once

#include <stdexcept>
#include <string>

namespace Tolvex::Common::Utils {

// An arithmetic operation that has no result (for example the sign of a NaN).
class ArithmeticException : public std::runtime_error {
public:
    explicit ArithmeticException(const std::string& message = "Overflow or underflow in the arithmetic operation.")
        : std::runtime_error(message) {}
};

} // namespace Tolvex::Common::Utils
