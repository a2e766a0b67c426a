#pragma once

#include <cstddef>
#include <string>

namespace ORVANE::Utils {

// Where in a chart text a reader failed (see ChartReadFailure).
struct ChartTextPosition {
    std::size_t Line = 0;
    int Field = -1;
};

// A chart reader's exception of kind E that also tells where in the text it arose. Callers that catch E or
// std::exception see it as before; the pure reader entry picks the position up.
template <class E> class ChartReadError : public E, public ChartTextPosition {
public:
    ChartReadError(const std::string& message, ChartTextPosition where) : E(message), ChartTextPosition(where) {}
};

} // namespace ORVANE::Utils
