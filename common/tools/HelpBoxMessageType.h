#pragma once

#include <cstdint>

namespace Tolvex::Common::Tools {

// The icon of an inspector help box.
enum class HelpBoxMessageType : int32_t { None = 0, Info = 1, Warning = 2, Error = 3 };

} // namespace Tolvex::Common::Tools
