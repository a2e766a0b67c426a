/*
 * Formats the 32-bit state as hexadecimal text through the number formatter.
 */
#include "common/data/BitStates.h"

#include "common/utils/NumberFormat.h"

namespace Tolvex::Common::Data {

std::string BitStates::ToString() const {
    return Utils::NumberFormat::Format(state, "X");
}

} // namespace Tolvex::Common::Data
