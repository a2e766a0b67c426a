#pragma once

namespace ORVANE::Data {

// The kind of a note. The chart stores the number; a number outside the list is kept as read and matches no kind.
enum class NoteType : int {
    Click = 0,
    Drag = 1,
    DFlick = 2,
    Hold = 3,
    Flick = 4,
};

} // namespace ORVANE::Data
