#pragma once

namespace Engine::UI {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

// Wrap: lines break at the rectangle's width. Overflow: lines only break at line breaks.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
// Truncate: lines below the rectangle are not shown. Overflow: every line is shown.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

} // namespace Engine::UI
