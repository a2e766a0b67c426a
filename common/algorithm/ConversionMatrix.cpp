/*
 * Throws the overflow error for the conversion templates, which therefore need only this
 * function's declaration.
 */
#include "common/algorithm/ConversionMatrix.h"

#include "common/utils/OverflowException.h"

#include <string>

namespace Tolvex::Common::Algorithm::MatrixDetail {

void ThrowOverflow(std::string_view message) {
    throw Utils::OverflowException(std::string(message));
}

} // namespace Tolvex::Common::Algorithm::MatrixDetail
