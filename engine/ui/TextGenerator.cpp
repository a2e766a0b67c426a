/*
 * Lays out a string with optional size and colour tags and produces glyph quads, line records and
 * cursor positions. Parse turns the string into items, LayOut places them on lines at a given
 * size, and Emit writes the result in pixels relative to the pivot, y upwards. Populate runs all
 * three, trying several sizes for best fit, and keeps the outcome until text, settings or atlas
 * change. The measuring calls stop after LayOut but overwrite the same parsed items, so they drop
 * that cache. Character indices handed out count UTF-16 units, while lines refer to items.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace Engine::UI {
namespace {

// Such a character may run past the width limit, allows a break after itself, gets no quad and
// does not count towards a line's width when it comes last.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

// Characters between which a line may break without a space: CJK ideographs, kana, hangul and their punctuation.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF) || (c >= 0x1100 && c <= 0x11FF);
}

// At least 1, so a size of 0 from a tag still gives a usable pixel size; 14 at scale 1.5 gives 21.
int ToPixels(float size, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(size) * static_cast<double>(scale))));
}

// Parses a tag at `pos` ('<'); sets what it found and the position after it.
struct Tag {
    enum class Kind { None, SizeOpen, SizeClose, ColorOpen, ColorClose } kind = Kind::None;
    int size = 0;
    Color color;
    size_t end = 0;
};

Tag ReadTag(std::string_view text, size_t pos) {
    Tag tag;
    size_t close = text.find('>', pos);
    if (close == std::string_view::npos) {
        return tag;
    }
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    tag.end = close + 1;
    if (body == "/size") {
        tag.kind = Tag::Kind::SizeClose;
    } else if (body == "/color") {
        tag.kind = Tag::Kind::ColorClose;
    } else if (body.starts_with("size=") && body.size() > 5 && body.size() <= 9) {
        // One to four characters follow the equals sign here, so value stays at most 9999 and
        // cannot overflow.
        int value = 0;
        for (char c : body.substr(5)) {
            if (c < '0' || c > '9') {
                return Tag{};
            }
            value = value * 10 + (c - '0');
        }
        tag.kind = Tag::Kind::SizeOpen;
        tag.size = value;
    } else if (body.starts_with("color=")) {
        auto color = Color::FromHex(body.substr(6));
        if (!color) {
            return Tag{};
        }
        tag.kind = Tag::Kind::ColorOpen;
        tag.color = *color;
    }
    return tag;
}

} // namespace

// Turns the text into _items, one per accepted tag or code point, and stores the tag size and
// colour in force on each character. Tags stay in the list because cursor positions cover them
// too.
void TextGenerator::Parse(std::string_view text, const TextGenerationSettings& settings) {
    _items.clear();
    // Separate stacks let size and colour tags overlap, and a closing tag brings back the
    // enclosing value. An empty stack means the size and colour of the settings.
    std::vector<int> sizes;
    std::vector<Color32> colors;
    int units = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (settings.richText && text[pos] == '<') {
            Tag tag = ReadTag(text, pos);
            // A closing tag without an open one is not accepted and appears as text, which also
            // keeps pop_back off an empty stack. An opening tag that is never closed applies up to
            // the end.
            bool accepted = tag.kind == Tag::Kind::SizeOpen || tag.kind == Tag::Kind::ColorOpen ||
                            (tag.kind == Tag::Kind::SizeClose && !sizes.empty()) ||
                            (tag.kind == Tag::Kind::ColorClose && !colors.empty());
            if (accepted) {
                switch (tag.kind) {
                case Tag::Kind::SizeOpen:
                    sizes.push_back(tag.size);
                    break;
                case Tag::Kind::SizeClose:
                    sizes.pop_back();
                    break;
                case Tag::Kind::ColorOpen:
                    colors.push_back(Color32(tag.color));
                    break;
                default:
                    colors.pop_back();
                    break;
                }
                // A tag is ASCII: one UTF-16 unit per byte.
                int length = static_cast<int>(tag.end - pos);
                Item item;
                item.codePoint = 0;
                item.utf16Index = units;
                item.utf16Units = length;
                item.isTag = true;
                _items.push_back(item);
                units += length;
                pos = tag.end;
                continue;
            }
        }
        Item item;
        item.codePoint = Utf8::Next(text, pos);
        item.utf16Index = units;
        item.utf16Units = Utf8::Utf16Units(item.codePoint);
        if (!sizes.empty()) {
            item.hasTagSize = true;
            item.tagSize = sizes.back();
        }
        if (!colors.empty()) {
            item.hasColor = true;
            item.color = colors.back();
        }
        units += item.utf16Units;
        _items.push_back(item);
    }
    _totalUnits = units;
}

// Places the items on lines in pixels, then measures the lines' heights to find how many are
// visible. It leaves the parsed items as they are, so the best-fit search can run it for several
// sizes. A tag's size replaces baseSize, so the search does not change tagged text.
TextGenerator::Layout TextGenerator::LayOut(const TextGenerationSettings& settings, int baseSize,
                                            bool limitWidth) const {
    Font* font = settings.font;
    float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
    int basePixels = ToPixels(static_cast<float>(baseSize), scale);
    float widthLimit = settings.generationExtents.x * scale;
    bool wrap = limitWidth && settings.horizontalOverflow == HorizontalWrapMode::Wrap;

    Layout layout;
    Line line;
    float x = 0.0f;
    // The line may end before chars[breakAt] (-1: nowhere yet).
    int breakAt = -1;
    CharacterInfo info;

    // Closes the line before endItem and starts the next one there, so each range of items begins
    // where the last one ended.
    auto finish = [&](int endItem) {
        line.endItem = endItem;
        layout.lines.push_back(std::move(line));
        line = Line{};
        line.firstItem = endItem;
        x = 0.0f;
        breakAt = -1;
    };

    for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
        const Item& item = _items[static_cast<size_t>(i)];
        if (item.isTag) {
            continue;
        }
        char32_t c = item.codePoint;
        if (c == U'\n') {
            finish(i + 1);
            continue;
        }
        if (c == U'\r') {
            continue;
        }
        int size = item.hasTagSize ? ToPixels(static_cast<float>(item.tagSize), scale) : basePixels;
        int advance = 0;
        if (font != nullptr) {
            char32_t measured = c == U'\t' ? U' ' : c;
            font->GetCharacterInfo(measured, info, size, settings.fontStyle);
            advance = c == U'\t' ? info.advance * 4 : info.advance;
        }
        bool space = IsSpace(c);
        // Spaces are exempt, so they hang over the edge. The first character of a line is placed
        // even if it is wider than the limit, or the text could not advance.
        if (wrap && !space && !line.chars.empty() && x + static_cast<float>(advance) > widthLimit + 0.001f) {
            // Break at the last opportunity on the line, or before this character when there is none.
            int split = breakAt > 0 ? breakAt : static_cast<int>(line.chars.size());
            // With advances of 10 and a limit of 50, "ab cdef" overflows at e: breakAt is 3, just
            // after the space, so c and d move to a new line at 0 and 10, and e follows at 20. The
            // moved characters hold no later break opportunity, as breakAt was the last one, so
            // the reset in finish loses nothing.
            std::vector<PlacedChar> moved(line.chars.begin() + split, line.chars.end());
            line.chars.resize(static_cast<size_t>(split));
            finish(moved.empty() ? i : moved.front().item);
            float shift = moved.empty() ? 0.0f : moved.front().x;
            for (PlacedChar& placed : moved) {
                placed.x -= shift;
                x = placed.x + static_cast<float>(placed.advance);
                line.chars.push_back(placed);
            }
        }
        if (IsCjk(c) && !line.chars.empty()) {
            breakAt = static_cast<int>(line.chars.size());
        }
        line.chars.push_back({i, x, size, advance});
        x += static_cast<float>(advance);
        if (space || IsCjk(c)) {
            breakAt = static_cast<int>(line.chars.size());
        }
    }
    // Runs even for an empty text, so there is at least one line, measured at the base size, to
    // place the cursor on.
    finish(static_cast<int>(_items.size()));

    float heightLimit = settings.generationExtents.y * scale;
    // Best fit must truncate, or Fits would accept any size.
    bool truncate = settings.verticalOverflow == VerticalWrapMode::Truncate || settings.resizeTextForBestFit;
    bool stillVisible = true;
    for (Line& l : layout.lines) {
        int lineHeight = 0;
        int ascent = 0;
        auto measure = [&](int size) {
            FontMetrics metrics = font != nullptr ? font->GetMetrics(size, settings.fontStyle) : FontMetrics{};
            lineHeight = std::max(lineHeight, metrics.lineHeight);
            ascent = std::max(ascent, metrics.ascent);
        };
        if (l.chars.empty()) {
            measure(basePixels);
        }
        float width = 0.0f;
        for (const PlacedChar& placed : l.chars) {
            measure(placed.size);
            if (!IsSpace(_items[static_cast<size_t>(placed.item)].codePoint)) {
                // Ends at the last character that is not a space, so trailing spaces do not shift
                // centred or right-aligned lines.
                width = placed.x + static_cast<float>(placed.advance);
            }
        }
        l.width = width;
        l.ascent = ascent;
        l.height = static_cast<int>(std::lround(static_cast<float>(lineHeight) * settings.lineSpacing));
        layout.totalHeight += static_cast<float>(l.height);
        // Once a line is too low, all later ones stay hidden. At a limit of 50, lines of 20 reach
        // 20, 40 and 60, so two are shown.
        stillVisible = stillVisible && (!truncate || layout.totalHeight <= heightLimit + 0.5f);
        if (stillVisible) {
            ++layout.visibleLines;
            layout.visibleHeight = layout.totalHeight;
        }
    }
    if (layout.visibleLines == static_cast<int>(layout.lines.size())) {
        layout.visibleUnits = _totalUnits;
    } else {
        // The visible units end where the first hidden line starts. If that is the empty line
        // after a final newline, no characters are cut off and all units count as visible.
        int first = layout.lines[static_cast<size_t>(layout.visibleLines)].firstItem;
        layout.visibleUnits =
            first < static_cast<int>(_items.size()) ? _items[static_cast<size_t>(first)].utf16Index : _totalUnits;
    }
    return layout;
}

bool TextGenerator::Fits(const Layout& layout) const {
    return layout.visibleUnits == _totalUnits;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
    Font* font = settings.font;
    // The atlas generation is part of the cache key because the stored quads hold texture
    // coordinates, which a change of the atlas can invalidate.
    if (_valid && text == _lastText && settings == _lastSettings &&
        (font == nullptr || font->atlasGeneration() == _atlasGeneration)) {
        return font != nullptr;
    }
    _lastText.assign(text);
    _lastSettings = settings;
    _valid = true;
    _verts.clear();
    _characters.clear();
    _lines.clear();
    _characterCountVisible = 0;
    _rectExtents = Rect();
    _fontSizeUsed = settings.fontSize;
    if (font == nullptr) {
        _atlasGeneration = 0;
        return false;
    }
    Parse(text, settings);
    int size = settings.fontSize;
    if (settings.resizeTextForBestFit) {
        int low = settings.resizeTextMinSize;
        int high = settings.resizeTextMaxSize;
        if (high < low) {
            size = high;
        } else {
            size = low;
            // Finds the largest fitting size by halving, taking it that a smaller size fits
            // whenever a larger one does. From 10 to 40 it tries 25 first, then 33 or 17; if none
            // fits, the minimum remains.
            while (low <= high) {
                int middle = low + (high - low) / 2;
                if (Fits(LayOut(settings, middle, true))) {
                    size = middle;
                    low = middle + 1;
                } else {
                    high = middle - 1;
                }
            }
        }
    }
    _fontSizeUsed = size;
    Emit(LayOut(settings, size, true), settings);
    return true;
}

void TextGenerator::Emit(const Layout& layout, const TextGenerationSettings& settings) {
    Font* font = settings.font;
    float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
    float width = settings.generationExtents.x * scale;
    float height = settings.generationExtents.y * scale;
    float left = -settings.pivot.x * width;
    float top = (1.0f - settings.pivot.y) * height;
    float bottom = -settings.pivot.y * height;
    int anchor = static_cast<int>(settings.textAnchor);
    int column = anchor % 3;
    int row = anchor / 3;

    float y = top;
    if (row == 1) {
        // With a height of 100, a top of 50 and 40 pixels of visible lines, the block starts 30
        // lower, at 20.
        y = top - (height - layout.visibleHeight) / 2.0f;
    } else if (row == 2) {
        y = bottom + layout.visibleHeight;
    }
    // Line heights and ascents are whole numbers too, so from here on each baseline lands on a
    // whole pixel.
    y = std::round(y);

    // Put every shown character in the atlas first; a growth of the atlas moves earlier glyphs, so ask again until
    // the atlas stays as it is.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::uint64_t generation = font->atlasGeneration();
        for (int l = 0; l < layout.visibleLines; ++l) {
            for (const PlacedChar& placed : layout.lines[static_cast<size_t>(l)].chars) {
                font->RequestCharacter(_items[static_cast<size_t>(placed.item)].codePoint, placed.size,
                                       settings.fontStyle);
            }
        }
        if (generation == font->atlasGeneration()) {
            break;
        }
    }
    // Read after the requests, so that a growth they caused does not make the next identical
    // Populate start over.
    _atlasGeneration = font->atlasGeneration();

    Color32 baseColor(settings.color);
    // One entry per UTF-16 unit, and one more for the cursor behind the last.
    _characters.assign(static_cast<size_t>(_totalUnits) + 1, UICharInfo{});
    float minX = 0.0f, maxX = 0.0f;
    bool anyLine = false;
    CharacterInfo info;
    // Hidden lines are walked as well: they get cursor positions, but no line record and no quads.
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const Line& line = layout.lines[l];
        float x0 = left;
        if (column == 1) {
            x0 = left + (width - line.width) / 2.0f;
        } else if (column == 2) {
            x0 = left + width - line.width;
        }
        x0 = std::round(x0);
        float baseline = y - static_cast<float>(line.ascent);
        bool visible = static_cast<int>(l) < layout.visibleLines;
        if (visible) {
            UILineInfo lineInfo;
            lineInfo.startCharIdx = line.firstItem < static_cast<int>(_items.size())
                                        ? _items[static_cast<size_t>(line.firstItem)].utf16Index
                                        : _totalUnits;
            lineInfo.height = line.height;
            lineInfo.topY = y;
            _lines.push_back(lineInfo);
            minX = anyLine ? std::min(minX, x0) : x0;
            maxX = anyLine ? std::max(maxX, x0 + line.width) : x0 + line.width;
            anyLine = true;
        }
        // Cursor positions of every unit of the line, tags and breaks included.
        float pen = 0.0f;
        size_t next = 0;
        for (int i = line.firstItem; i < line.endItem && i < static_cast<int>(_items.size()); ++i) {
            const Item& item = _items[static_cast<size_t>(i)];
            float charWidth = 0.0f;
            // line.chars is in item order, so next keeps step with i. Tags and line breaks have no
            // entry there, take no width and leave the pen where it is.
            if (next < line.chars.size() && line.chars[next].item == i) {
                pen = line.chars[next].x;
                charWidth = static_cast<float>(line.chars[next].advance);
            }
            for (int u = 0; u < item.utf16Units; ++u) {
                auto& ci = _characters[static_cast<size_t>(item.utf16Index + u)];
                ci.cursorPos = {x0 + pen, y};
                // In a surrogate pair only the first unit carries the width; both share one
                // position.
                ci.charWidth = u == 0 ? charWidth : 0.0f;
            }
            if (next < line.chars.size() && line.chars[next].item == i) {
                pen += charWidth;
                ++next;
            }
        }
        if (line.endItem >= static_cast<int>(_items.size())) {
            // When the text ends in a newline, two lines meet this test, and the later, empty one
            // wins, leaving the cursor at its start.
            _characters.back().cursorPos = {x0 + pen, y};
        }
        if (visible) {
            for (const PlacedChar& placed : line.chars) {
                const Item& item = _items[static_cast<size_t>(placed.item)];
                // The glyph is looked up again here, since texture coordinates read during LayOut
                // may predate a growth of the atlas.
                if (IsSpace(item.codePoint) ||
                    !font->GetCharacterInfo(item.codePoint, info, placed.size, settings.fontStyle)) {
                    continue;
                }
                if (info.glyphWidth() <= 0 || info.glyphHeight() <= 0) {
                    continue;
                }
                float gx = x0 + placed.x;
                Color32 color = item.hasColor ? item.color : baseColor;
                UIVertex quad[4];
                quad[0].position = {gx + static_cast<float>(info.minX), baseline + static_cast<float>(info.maxY), 0};
                quad[1].position = {gx + static_cast<float>(info.maxX), baseline + static_cast<float>(info.maxY), 0};
                quad[2].position = {gx + static_cast<float>(info.maxX), baseline + static_cast<float>(info.minY), 0};
                quad[3].position = {gx + static_cast<float>(info.minX), baseline + static_cast<float>(info.minY), 0};
                quad[0].uv0 = {info.uvBottomLeft.x, info.uvTopRight.y, 0, 0};
                quad[1].uv0 = {info.uvTopRight.x, info.uvTopRight.y, 0, 0};
                quad[2].uv0 = {info.uvTopRight.x, info.uvBottomLeft.y, 0, 0};
                quad[3].uv0 = {info.uvBottomLeft.x, info.uvBottomLeft.y, 0, 0};
                for (UIVertex& v : quad) {
                    v.color = color;
                    _verts.push_back(v);
                }
            }
        }
        y -= static_cast<float>(line.height);
    }
    _characterCountVisible = layout.visibleUnits;
    if (anyLine) {
        float blockTop = _lines.front().topY;
        _rectExtents = Rect(minX, blockTop - layout.visibleHeight, maxX - minX, layout.visibleHeight);
    }
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    if (settings.font == nullptr) {
        return 0.0f;
    }
    Parse(text, settings);
    // Parse has replaced _items and _totalUnits, so the cached result of Populate no longer
    // belongs to them.
    _valid = false;
    Layout layout = LayOut(settings, settings.fontSize, false);
    float widest = 0.0f;
    for (const Line& line : layout.lines) {
        widest = std::max(widest, line.width);
    }
    // Back from pixels to the text's units: 300 at scale 2 gives 150.
    return widest / (settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f);
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    if (settings.font == nullptr) {
        return 0.0f;
    }
    Parse(text, settings);
    _valid = false;
    Layout layout = LayOut(settings, settings.fontSize, true);
    // The total counts lines beyond the height limit too, so a caller may pass a height of 0, as
    // Text::preferredHeight does.
    return layout.totalHeight / (settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f);
}

} // namespace Engine::UI
