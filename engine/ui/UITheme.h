#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/resources/Sprite.h"

namespace Engine::UI {

// The game's one look, for screens built with UINode: colours, type sizes, the layout grid and the sizes and spacings
// of every widget (all in reference units at 1920 x 1080), and the generated sprites of glass panels and rounded
// shapes. Widget builders take every default from here, so no size is written anywhere else.
struct UITheme {
    Color background{11 / 255.0f, 14 / 255.0f, 23 / 255.0f, 1.0f};
    Color raised{18 / 255.0f, 24 / 255.0f, 38 / 255.0f, 1.0f};
    Color panel{26 / 255.0f, 34 / 255.0f, 52 / 255.0f, 1.0f};
    Color text{234 / 255.0f, 242 / 255.0f, 1.0f, 1.0f};
    Color secondaryText{159 / 255.0f, 176 / 255.0f, 204 / 255.0f, 1.0f};
    Color cyan{79 / 255.0f, 227 / 255.0f, 1.0f, 1.0f};
    Color violet{140 / 255.0f, 123 / 255.0f, 1.0f, 1.0f};
    Color magenta{1.0f, 79 / 255.0f, 216 / 255.0f, 1.0f};
    Color amber{1.0f, 184 / 255.0f, 79 / 255.0f, 1.0f};
    Color red{1.0f, 90 / 255.0f, 110 / 255.0f, 1.0f};
    Color green{92 / 255.0f, 242 / 255.0f, 166 / 255.0f, 1.0f};
    // Covers behind popups.
    Color dim{0.0f, 0.0f, 0.0f, 0.6f};

    // Type.
    int title = 64;
    int heading = 44;
    int body = 32;
    int label = 26;
    int caption = 22;
    // Line spacing of paragraphs (text of several lines), as a multiple of the font's line height.
    float lineHeight = 1.25f;

    // Canvases scale from this resolution, matching width and height halfway.
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;

    // Layout.
    float grid = 24.0f;
    // Screen margins, inside the safe area.
    float margin = 72.0f;
    // The least width and height of whatever a finger presses.
    float touchTarget = 96.0f;
    // Corners of panels and rounded shapes.
    float radius = 12.0f;
    // Inset of text in fields, of rows in lists, and the gap between rows.
    float padding = grid;
    // Inset of a button's caption from the button's sides.
    float captionPadding = 16.0f;
    // Gap between a toggle's knob and the edge of its track.
    float knobInset = 12.0f;
    // Slider tracks and their fill: pills this high.
    float trackHeight = 12.0f;
    // Width of a slider's round handle.
    float handleSize = 48.0f;
    // Units a scroll list moves per wheel step.
    float scrollSensitivity = 40.0f;

    // Sizes a node gets until Size() says otherwise.
    Vector2 nodeSize{100.0f, 100.0f};
    Vector2 labelSize{600.0f, 80.0f};
    Vector2 buttonSize{320.0f, touchTarget};
    Vector2 toggleSize{160.0f, touchTarget};
    Vector2 sliderSize{600.0f, touchTarget};
    Vector2 inputSize{600.0f, touchTarget};
    Vector2 scrollListSize{800.0f, 600.0f};
    Vector2 popupWindowSize{1200.0f, 720.0f};

    static const UITheme& Default();

    // A glass panel: a faint white fill, a 1 px brighter border, corners of `radius`; sliced at border().
    static std::shared_ptr<Sprite> GlassSprite();
    // A solid white rectangle with corners of `radius` (tinted by the image's colour); sliced at border().
    static std::shared_ptr<Sprite> RoundedSprite();
    // A solid white circle.
    static std::shared_ptr<Sprite> CircleSprite();
    // The slice border of the generated rounded sprites.
    static Vector4 border() { return {16.0f, 16.0f, 16.0f, 16.0f}; }
};

} // namespace Engine::UI
