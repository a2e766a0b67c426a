/*
 * Builds one invariant provider on first use and shares it afterwards.
 */
#include "common/utils/FormatProvider.h"

namespace Tolvex::Common::Utils {

const FormatProvider& FormatProvider::Invariant() {
    static const FormatProvider invariant;
    return invariant;
}

} // namespace Tolvex::Common::Utils
