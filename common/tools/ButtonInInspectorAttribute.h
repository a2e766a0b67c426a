#pragma once

namespace Tolvex::Common::Tools {

// Inspector marker: draw a button for the marked member. Read only by editor tooling; has no run-time effect.
struct ButtonInInspectorAttribute {};

} // namespace Tolvex::Common::Tools
