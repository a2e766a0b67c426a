/*
 * Holds a string with its text settings and turns them into glyph quads. Setters store a changed
 * value and mark the graphic dirty; on the rebuild OnPopulateMesh gathers the settings, lets
 * _generator lay the text out in pixels and converts the quads to UI units. Measuring goes through
 * _layoutGenerator, so it leaves the mesh generator's cached result alone. While enabled, the text
 * listens for rebuilt font textures, because its texture coordinates may then no longer match the
 * atlas.
 */
#include "engine/ui/Text.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

Text::Text() : _font(Font::Default()) {}

Text::~Text() {
    // The listener captures this, so it must not outlive the object; an id of 0 means none is
    // registered.
    if (_rebuiltListener != 0) {
        Font::textureRebuilt().Remove(_rebuiltListener);
    }
}

void Text::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        SetVerticesDirty();
    }
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font != _font) {
        _font = std::move(font);
        _generator.Invalidate();
        // A new font brings another texture, so more than the vertices must be redone, unlike in
        // the setters below.
        SetAllDirty();
    }
}

// Expands to one setter per field; a value equal to the stored one is ignored, so it causes no
// rebuild.
#define ENGINE_UI_TEXT_SETTER(Name, field, Type)                                                                       \
    void Text::Name(Type value) {                                                                                      \
        if (!(value == field)) {                                                                                       \
            field = value;                                                                                             \
            SetVerticesDirty();                                                                                        \
        }                                                                                                              \
    }
ENGINE_UI_TEXT_SETTER(SetFontSize, _fontSize, int)
ENGINE_UI_TEXT_SETTER(SetFontStyle, _fontStyle, FontStyle)
ENGINE_UI_TEXT_SETTER(SetLineSpacing, _lineSpacing, float)
ENGINE_UI_TEXT_SETTER(SetSupportRichText, _richText, bool)
ENGINE_UI_TEXT_SETTER(SetAlignment, _alignment, TextAnchor)
ENGINE_UI_TEXT_SETTER(SetAlignByGeometry, _alignByGeometry, bool)
ENGINE_UI_TEXT_SETTER(SetHorizontalOverflow, _horizontalOverflow, HorizontalWrapMode)
ENGINE_UI_TEXT_SETTER(SetVerticalOverflow, _verticalOverflow, VerticalWrapMode)
ENGINE_UI_TEXT_SETTER(SetResizeTextForBestFit, _bestFit, bool)
ENGINE_UI_TEXT_SETTER(SetResizeTextMinSize, _minSize, int)
ENGINE_UI_TEXT_SETTER(SetResizeTextMaxSize, _maxSize, int)
#undef ENGINE_UI_TEXT_SETTER

Vector2 Text::GetTextAnchorPivot(TextAnchor anchor) {
    int value = static_cast<int>(anchor);
    // Three columns by three rows, counted from the upper left: 5 gives column 2 and row 1, hence
    // (1, 0.5).
    return {static_cast<float>(value % 3) * 0.5f, 1.0f - static_cast<float>(value / 3) * 0.5f};
}

float Text::pixelsPerUnit() const {
    Canvas* owner = canvas();
    // The result must stay above 0, since OnPopulateMesh divides by it; without a canvas a unit is
    // one pixel.
    return owner != nullptr && owner->scaleFactor() > 0.0f ? owner->scaleFactor() : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
    TextGenerationSettings settings;
    settings.generationExtents = extents;
    settings.font = _font.get();
    settings.fontSize = _fontSize;
    settings.resizeTextMinSize = _minSize;
    settings.resizeTextMaxSize = _maxSize;
    settings.color = _color;
    settings.textAnchor = _alignment;
    settings.alignByGeometry = _alignByGeometry;
    settings.scaleFactor = pixelsPerUnit();
    settings.richText = _richText;
    settings.lineSpacing = _lineSpacing;
    settings.fontStyle = _fontStyle;
    settings.resizeTextForBestFit = _bestFit;
    settings.updateBounds = false;
    settings.horizontalOverflow = _horizontalOverflow;
    settings.verticalOverflow = _verticalOverflow;
    RectTransform* rect = rectTransform();
    settings.pivot = rect != nullptr ? rect->pivot() : Vector2(0.5f, 0.5f);
    return settings;
}

float Text::preferredWidth() {
    TextGenerationSettings settings = GetGenerationSettings(Vector2::zero());
    return _layoutGenerator.GetPreferredWidth(_text, settings);
}

float Text::preferredHeight() {
    RectTransform* rect = rectTransform();
    // The height can stay 0 because GetPreferredHeight sums all lines whether or not they fit; the
    // width is needed for wrapping.
    Vector2 extents(rect != nullptr ? rect->rect().width : 0.0f, 0.0f);
    TextGenerationSettings settings = GetGenerationSettings(extents);
    return _layoutGenerator.GetPreferredHeight(_text, settings);
}

std::shared_ptr<Object> Text::mainTexture() const {
    return _font != nullptr ? _font->texture() : nullptr;
}

void Text::FontTextureChanged() {
    if (_disableFontTextureRebuiltCallback) {
        return;
    }
    _generator.Invalidate();
    SetVerticesDirty();
}

void Text::OnEnable() {
    Graphic::OnEnable();
    if (_rebuiltListener == 0) {
        _rebuiltListener = Font::textureRebuilt().Add([this](Font* font) {
            // The event is shared by all fonts, so rebuilds of others are passed over.
            if (font == _font.get()) {
                FontTextureChanged();
            }
        });
    }
}

void Text::OnDisable() {
    Graphic::OnDisable();
    if (_rebuiltListener != 0) {
        Font::textureRebuilt().Remove(_rebuiltListener);
        _rebuiltListener = 0;
    }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (_font == nullptr) {
        return;
    }
    // Populate may grow the atlas and so set off the callback. Both ways out below reset the flag,
    // or later rebuilds would be ignored.
    _disableFontTextureRebuiltCallback = true;
    RectTransform* rect = rectTransform();
    Vector2 extents = rect != nullptr ? rect->rect().size() : Vector2::zero();
    TextGenerationSettings settings = GetGenerationSettings(extents);
    _generator.Populate(_text, settings);
    const auto& verts = _generator.verts();
    float unitsPerPixel = 1.0f / pixelsPerUnit();
    if (verts.empty()) {
        _disableFontTextureRebuiltCallback = false;
        return;
    }
    Vector2 first(verts[0].position.x * unitsPerPixel, verts[0].position.y * unitsPerPixel);
    // The offset comes from the first vertex and is applied to all of them, so the glyphs keep
    // their spacing; one shorter than 1e-5 units is skipped.
    Vector2 roundingOffset = PixelAdjustPoint(first) - first;
    bool snap = roundingOffset.sqrMagnitude() >= 1e-10f;
    UIVertex quad[4];
    for (size_t i = 0; i + 3 < verts.size(); i += 4) {
        for (size_t k = 0; k < 4; ++k) {
            quad[k] = verts[i + k];
            // The generator works in pixels: at scale factor 2 a vertex at 30 lands at 15 units.
            quad[k].position *= unitsPerPixel;
            if (snap) {
                quad[k].position.x += roundingOffset.x;
                quad[k].position.y += roundingOffset.y;
            }
        }
        vh.AddUIVertexQuad(quad);
    }
    _disableFontTextureRebuiltCallback = false;
}

} // namespace Engine::UI
