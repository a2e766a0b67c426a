#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/resources/Sprite.h"

namespace Engine::UI {

// The game's one look, for screens built with UINode: colours, type sizes (at 1920 x 1080) and the generated
// sprites of glass panels and rounded shapes.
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

    int title = 64;
    int heading = 44;
    int body = 32;
    int label = 26;
    int caption = 22;
    float margin = 72.0f;
    float grid = 24.0f;
    float touchTarget = 96.0f;

    static const UITheme& Default();

    // A glass panel: a faint white fill, a 1 px brighter border, 12 px corners; sliced at border().
    static std::shared_ptr<Sprite> GlassSprite();
    // A solid white rectangle with 12 px corners (tinted by the image's colour); sliced at border().
    static std::shared_ptr<Sprite> RoundedSprite();
    // A solid white circle.
    static std::shared_ptr<Sprite> CircleSprite();
    // The slice border of the generated rounded sprites.
    static Vector4 border() { return {16.0f, 16.0f, 16.0f, 16.0f}; }
};

} // namespace Engine::UI
