#pragma once

#include <string_view>

namespace Tolvex::Common::Tools {

// Keyed history of debug texts. Both operations are compiled away: they do nothing in every build.
class DebugLogHistory {
public:
    static constexpr void PushHistory(std::string_view /*key*/, std::string_view /*text*/) {}
    static constexpr void ClearHistory(std::string_view /*key*/) {}
};

} // namespace Tolvex::Common::Tools
