#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/FontStyle.h"

namespace Engine::UI {

class Font;

// Everything a TextGenerator needs besides the string. Sizes are in the text's own units; the generator works in
// pixels, multiplying sizes and extents by scaleFactor.
struct TextGenerationSettings {
    Font* font = nullptr;
    Color color = Color::white();
    int fontSize = 14;
    float lineSpacing = 1.0f;
    bool richText = true;
    float scaleFactor = 1.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool alignByGeometry = false;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool updateBounds = false;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // The rectangle's size.
    Vector2 generationExtents;
    // The rectangle's pivot: the generated positions are relative to it.
    Vector2 pivot{0.5f, 0.5f};
    bool generateOutOfBounds = false;

    bool operator==(const TextGenerationSettings& other) const {
        return font == other.font && color.r == other.color.r && color.g == other.color.g && color.b == other.color.b &&
               color.a == other.color.a && fontSize == other.fontSize && lineSpacing == other.lineSpacing &&
               richText == other.richText && scaleFactor == other.scaleFactor && fontStyle == other.fontStyle &&
               textAnchor == other.textAnchor && alignByGeometry == other.alignByGeometry &&
               resizeTextForBestFit == other.resizeTextForBestFit && resizeTextMinSize == other.resizeTextMinSize &&
               resizeTextMaxSize == other.resizeTextMaxSize && updateBounds == other.updateBounds &&
               verticalOverflow == other.verticalOverflow && horizontalOverflow == other.horizontalOverflow &&
               generationExtents.x == other.generationExtents.x && generationExtents.y == other.generationExtents.y &&
               pivot.x == other.pivot.x && pivot.y == other.pivot.y && generateOutOfBounds == other.generateOutOfBounds;
    }
};

} // namespace Engine::UI
