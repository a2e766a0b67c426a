#pragma once

namespace Tolvex::Common::Tools {

// Inspector marker: draw the marked field with the puzzle mask editor. Read only by editor tooling; has no run-time
// effect.
struct PuzzleMaskAttribute {};

} // namespace Tolvex::Common::Tools
