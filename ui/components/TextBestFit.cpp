/*
 * Finds the largest font size at which the whole string is visible and builds the mesh from the
 * glyph quads made at that size. Both FontSizeReal and OnPopulateMesh go through _UseFitSettings,
 * which leaves its layout in the cached generator and the size in _fontSizeReal. FontSizeReal
 * returns the stored size once there is one, so a changed text shows in it after the next mesh
 * build.
 */
#include "ui/components/TextBestFit.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

// Counts UTF-16 units, not bytes or code points, to compare with characterCountVisible; a
// character beyond U+FFFF counts as 2.
int Utf16Length(std::string_view text) {
    int units = 0;
    for (size_t pos = 0; pos < text.size();) {
        units += Engine::UI::Utf8::Utf16Units(Engine::UI::Utf8::Next(text, pos));
    }
    return units;
}

} // namespace

int TextBestFit::FontSizeReal() {
    if (!_fontSizeReal) {
        _UseFitSettings();
    }
    return _fontSizeReal.value_or(0);
}

void TextBestFit::_UseFitSettings() {
    Engine::RectTransform* rect = rectTransform();
    Engine::UI::TextGenerationSettings settings =
        GetGenerationSettings(rect != nullptr ? rect->rect().size() : Engine::Vector2::zero());
    Engine::UI::TextGenerator& generator = cachedTextGenerator();
    if (!settings.resizeTextForBestFit) {
        generator.Populate(text(), settings);
        return;
    }
    // The generator's own fitting is turned off so that each Populate lays the text out at exactly
    // the size being tried.
    settings.resizeTextForBestFit = false;
    const int length = Utf16Length(text());
    int size = settings.resizeTextMaxSize;
    settings.fontSize = size;
    generator.Populate(text(), settings);
    // Each size tried costs a full layout: a range of 40 down to 10 takes up to 31. The minimum is
    // kept even if the text still does not fit.
    while (generator.characterCountVisible() != length && size > settings.resizeTextMinSize) {
        settings.fontSize = --size;
        generator.Populate(text(), settings);
    }
    _fontSizeReal = size;
}

void TextBestFit::OnPopulateMesh(Engine::UI::VertexHelper& vh) {
    vh.Clear();
    if (font() == nullptr) {
        return;
    }
    // Layout can make the font rebuild its texture; the flag keeps that callback from acting on
    // this text meanwhile. Each return after this point must clear it.
    _disableFontTextureRebuiltCallback = true;
    _UseFitSettings();
    const auto& verts = cachedTextGenerator().verts();
    if (verts.empty()) {
        _disableFontTextureRebuiltCallback = false;
        return;
    }
    const float unitsPerPixel = 1.0f / pixelsPerUnit();
    Engine::Vector2 first(verts[0].position.x * unitsPerPixel, verts[0].position.y * unitsPerPixel);
    // The offset that puts the first vertex on the pixel grid is applied to the whole text, so the
    // spacing between glyphs is unchanged.
    Engine::Vector2 roundingOffset = PixelAdjustPoint(first) - first;
    const bool snap = roundingOffset.sqrMagnitude() >= 1e-10f;
    for (size_t i = 0; i + 3 < verts.size(); i += 4) {
        for (size_t k = 0; k < 4; ++k) {
            _tmpVerts[k] = verts[i + k];
            _tmpVerts[k].position *= unitsPerPixel;
            if (snap) {
                _tmpVerts[k].position.x += roundingOffset.x;
                _tmpVerts[k].position.y += roundingOffset.y;
            }
        }
        vh.AddUIVertexQuad(_tmpVerts);
    }
    _visibleLines = cachedTextGenerator().lineCount();
    _disableFontTextureRebuiltCallback = false;
}

} // namespace ORVANE::GameUI::Global::Components
