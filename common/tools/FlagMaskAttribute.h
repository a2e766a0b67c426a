#pragma once

#include <string>
#include <vector>

namespace Tolvex::Common::Tools {

// Inspector marker: draw an integer field as a flag mask, optionally with names for its bits. Read only by editor
// tooling; has no run-time effect.
struct FlagMaskAttribute {
    std::vector<std::string> CustomNames;
};

} // namespace Tolvex::Common::Tools
