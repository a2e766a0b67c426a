#pragma once

namespace Tolvex::Common::Tools {

// Inspector marker: show the marked field without letting it be edited. Read only by editor tooling; has no
// run-time effect.
struct ReadOnlyInInspectorAttribute {};

} // namespace Tolvex::Common::Tools
