#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/ui/TextGenerationSettings.h"
#include "engine/ui/UIVertex.h"

namespace Engine::UI {

// Where one character of the generated text sits (pixels, relative to the rectangle's pivot).
struct UICharInfo {
    // The pen position before the character, on the top of its line.
    Vector2 cursorPos;
    float charWidth = 0.0f;
};

// One line of the generated text.
struct UILineInfo {
    // Index (UTF-16 units) of its first character.
    int startCharIdx = 0;
    int height = 0;
    // Its top edge (pixels, relative to the pivot).
    float topY = 0.0f;
    float leading = 0.0f;
};

// Lays a string out in a rectangle and makes its glyph quads: line breaks at words (and between any two CJK
// characters), alignment, line spacing, vertical truncation, best fit between a minimum and a maximum size, and the
// rich-text tags <size=N> and <color=#RRGGBB> / <color=#RRGGBBAA> (with their closing tags; anything else stays
// text). Character counts and indices are in UTF-16 units, as the game counts string lengths. The output is in
// pixels: sizes and extents times the settings' scaleFactor. A second Populate with the same string and settings
// keeps the last result.
class TextGenerator {
public:
    TextGenerator() = default;

    // Lays the text out; false when there is no font.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    // Forgets the cached result (the next Populate lays out again).
    void Invalidate() { _valid = false; }

    // The quads, four vertices per drawn character, in the order top-left, top-right, bottom-right, bottom-left.
    const std::vector<UIVertex>& verts() const { return _verts; }
    int vertexCount() const { return static_cast<int>(_verts.size()); }
    const std::vector<UICharInfo>& characters() const { return _characters; }
    const std::vector<UILineInfo>& lines() const { return _lines; }
    // UTF-16 units of the string that are shown (all of them when the text fits), tags included.
    int characterCountVisible() const { return _characterCountVisible; }
    int characterCount() const { return static_cast<int>(_characters.size()); }
    int lineCount() const { return static_cast<int>(_lines.size()); }
    // The box the shown lines fill (pixels, relative to the pivot).
    Rect rectExtents() const { return _rectExtents; }
    // The size best fit chose (the settings' size without best fit).
    int fontSizeUsedForBestFit() const { return _fontSizeUsed; }

    // Width and height of the text laid out without a width limit / at the settings' width, in the settings' units
    // (pixels divided by scaleFactor).
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

private:
    struct Item {
        char32_t codePoint = 0;
        int utf16Index = 0;
        int utf16Units = 1;
        // Pixel size of this character (before best fit scaling of the base size) and whether it came from a tag.
        int tagSize = 0;
        bool hasTagSize = false;
        Color32 color;
        bool hasColor = false;
        bool isTag = false;
    };
    struct PlacedChar {
        int item = 0;
        float x = 0.0f;
        int size = 0;
        int advance = 0;
    };
    struct Line {
        int firstItem = 0;
        int endItem = 0;
        std::vector<PlacedChar> chars;
        float width = 0.0f;
        int height = 0;
        int ascent = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int visibleLines = 0;
        int visibleUnits = 0;
        float totalHeight = 0.0f;
        float visibleHeight = 0.0f;
    };

    void Parse(std::string_view text, const TextGenerationSettings& settings);
    Layout LayOut(const TextGenerationSettings& settings, int baseSize, bool limitWidth) const;
    bool Fits(const Layout& layout) const;
    void Emit(const Layout& layout, const TextGenerationSettings& settings);

    std::vector<Item> _items;
    int _totalUnits = 0;

    bool _valid = false;
    std::string _lastText;
    TextGenerationSettings _lastSettings;

    std::vector<UIVertex> _verts;
    std::vector<UICharInfo> _characters;
    std::vector<UILineInfo> _lines;
    int _characterCountVisible = 0;
    Rect _rectExtents;
    int _fontSizeUsed = 0;
    std::uint64_t _atlasGeneration = 0;
};

} // namespace Engine::UI
