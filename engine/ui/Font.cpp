/*
 * Finds font files through fontconfig, opens them with SDL_ttf per size and style, and packs
 * requested glyphs into one CPU atlas. A request runs from GetGlyph, which caches measurements, to
 * Rasterise, which draws and trims, and Place, which finds a spot and may grow or restart the
 * atlas. A character has to be requested before GetCharacterInfo can give its atlas corners, and
 * again after a restart.
 */
#include "engine/ui/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/ui/Utf8.h"

namespace Engine::UI {
namespace {

constexpr int kFirstAtlasSize = 1024;
constexpr int kLargestAtlasSize = 4096;
// Empty pixels on each side of a glyph, so that filtered sampling does not pick up a neighbour: a
// 10 x 12 glyph takes up 12 x 14.
constexpr int kPadding = 1;

bool EnsureTtf() {
    static bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Debug::LogError(std::string("SDL_ttf could not start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

} // namespace

Font::Font(std::string regularPath, int regularIndex, std::string boldPath, int boldIndex)
    : Object("Font"), _regularPath(std::move(regularPath)), _regularIndex(regularIndex), _boldPath(std::move(boldPath)),
      _boldIndex(boldIndex) {}

Font::~Font() {
    for (auto& [key, face] : _faces) {
        if (face.font != nullptr) {
            TTF_CloseFont(face.font);
        }
    }
}

Event<Font*>& Font::textureRebuilt() {
    static Event<Font*> event;
    return event;
}

bool Font::FindFontFile(const std::string& pattern, std::string& path, int& index) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return false;
    }
    bool found = false;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (query != nullptr) {
        FcConfigSubstitute(config, query, FcMatchPattern);
        FcDefaultSubstitute(query);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, query, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            int faceIndex = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                // The string belongs to the match pattern, so it is copied before FcPatternDestroy
                // frees it.
                path = reinterpret_cast<const char*>(file);
                if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) {
                    faceIndex = 0;
                }
                index = faceIndex;
                found = true;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(query);
    }
    FcConfigDestroy(config);
    return found;
}

std::shared_ptr<Font> Font::CreateDynamicFontFromOSFont(const std::string& familyName) {
    std::string regular;
    std::string bold;
    int regularIndex = 0;
    int boldIndex = 0;
    if (!FindFontFile(familyName + ":style=Regular", regular, regularIndex)) {
        return nullptr;
    }
    // A bold match that lands on the regular file counts as no bold file. With the path empty,
    // GetFace thickens the regular face instead.
    if (!FindFontFile(familyName + ":style=Bold", bold, boldIndex) || bold == regular) {
        bold.clear();
    }
    auto font = std::make_shared<Font>(regular, regularIndex, bold, boldIndex);
    font->SetName(familyName);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        auto made = CreateDynamicFontFromOSFont("Noto Sans CJK SC");
        if (made == nullptr || !made->IsValid()) {
            Debug::LogWarning("Noto Sans CJK was not found; the UI uses the system's sans-serif font.");
            made = CreateDynamicFontFromOSFont("sans-serif");
        }
        if (made == nullptr) {
            Debug::LogError("No font was found for the UI.");
        }
        return made;
    }();
    return font;
}

bool Font::IsValid() {
    return GetFace(16, FontStyle::Normal) != nullptr;
}

// The pointer stays good while other faces are added, since unordered_map does not move its
// elements. After a failed open, _failed stops further tries, so the error is logged once.
Font::Face* Font::GetFace(int size, FontStyle style) {
    if (size <= 0 || _failed) {
        return nullptr;
    }
    // The style takes the low two bits (0 to 3), so size 16 in Bold gives 16 * 4 + 1 = 65 and no
    // two pairs share a key.
    int key = size * 4 + static_cast<int>(style);
    if (auto it = _faces.find(key); it != _faces.end()) {
        return it->second.font != nullptr ? &it->second : nullptr;
    }
    Face& face = _faces[key];
    if (!EnsureTtf()) {
        _failed = true;
        return nullptr;
    }
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    bool boldFile = bold && !_boldPath.empty();
    const std::string& file = boldFile ? _boldPath : _regularPath;
    face.font = TTF_OpenFontIndex(file.c_str(), size, boldFile ? _boldIndex : _regularIndex);
    if (face.font == nullptr) {
        Debug::LogError("The font " + file + " could not be opened: " + TTF_GetError());
        _failed = true;
        return nullptr;
    }
    int ttfStyle = TTF_STYLE_NORMAL;
    // With a bold file of its own the face is already heavy, and adding the style would thicken it
    // twice.
    if (bold && !boldFile) {
        ttfStyle |= TTF_STYLE_BOLD;
    }
    if (italic) {
        ttfStyle |= TTF_STYLE_ITALIC;
    }
    TTF_SetFontStyle(face.font, ttfStyle);
    face.metrics.ascent = TTF_FontAscent(face.font);
    face.metrics.descent = TTF_FontDescent(face.font);
    face.metrics.lineHeight = TTF_FontLineSkip(face.font);
    return &face;
}

FontMetrics Font::GetMetrics(int size, FontStyle style) {
    Face* face = GetFace(size, style);
    return face != nullptr ? face->metrics : FontMetrics{};
}

// Measures without drawing. A character the font lacks is cached too, with provided false, while
// nullptr means that there is no face to ask.
Font::Glyph* Font::GetGlyph(char32_t character, int size, FontStyle style) {
    std::uint64_t key = Key(character, size, style);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        return &it->second;
    }
    Face* face = GetFace(size, style);
    if (face == nullptr) {
        return nullptr;
    }
    Glyph& glyph = _glyphs[key];
    if (character <= 0x10FFFF && TTF_GlyphIsProvided32(face->font, static_cast<Uint32>(character)) != 0 &&
        TTF_GlyphMetrics32(face->font, static_cast<Uint32>(character), &glyph.minX, &glyph.maxX, &glyph.minY,
                           &glyph.maxY, &glyph.advance) == 0) {
        glyph.provided = true;
    } else {
        glyph = Glyph{};
    }
    return &glyph;
}

bool Font::HasCharacter(char32_t character) {
    Glyph* glyph = GetGlyph(character, 16, FontStyle::Normal);
    return glyph != nullptr && glyph->provided;
}

bool Font::GetCharacterInfo(char32_t character, CharacterInfo& info, int size, FontStyle style) {
    info = CharacterInfo{};
    info.index = character;
    info.size = size;
    info.style = style;
    Glyph* glyph = GetGlyph(character, size, style);
    if (glyph == nullptr || !glyph->provided) {
        return false;
    }
    info.advance = glyph->advance;
    // Once drawn, the box is the trimmed ink around the pen: top 15 and height 18 give maxY 15 and
    // minY -3.
    if (glyph->inAtlas) {
        info.minX = glyph->left;
        info.maxX = glyph->left + glyph->width;
        info.maxY = glyph->top;
        info.minY = glyph->top - glyph->height;
        float atlas = static_cast<float>(_atlasSize);
        // Atlas rows count from the top but v from the bottom. In a 1024 atlas, atlasY 1 and
        // height 31 put the lower edge at 1 - 32 / 1024 = 0.96875.
        info.uvBottomLeft = {static_cast<float>(glyph->atlasX) / atlas,
                             1.0f - static_cast<float>(glyph->atlasY + glyph->height) / atlas};
        info.uvTopRight = {static_cast<float>(glyph->atlasX + glyph->width) / atlas,
                           1.0f - static_cast<float>(glyph->atlasY) / atlas};
        info.inTexture = true;
    } else {
        info.minX = glyph->minX;
        info.maxX = glyph->maxX;
        info.minY = glyph->minY;
        info.maxY = glyph->maxY;
    }
    return true;
}

// Utf8::Next moves pos on, which ends the loop. A restart part-way drops characters placed earlier
// from the same text; atlasGeneration shows that it happened.
void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
    for (size_t pos = 0; pos < text.size();) {
        RequestCharacter(Utf8::Next(text, pos), size, style);
    }
}

void Font::RequestCharacter(char32_t character, int size, FontStyle style) {
    Glyph* glyph = GetGlyph(character, size, style);
    if (glyph != nullptr && glyph->provided && !glyph->inAtlas) {
        Rasterise(*glyph, character, size, style);
    }
}

void Font::Rasterise(Glyph& glyph, char32_t character, int size, FontStyle style) {
    Face* face = GetFace(size, style);
    if (face == nullptr) {
        return;
    }
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(face->font, static_cast<Uint32>(character), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        // Nothing to draw: the character only moves the pen.
        glyph.inAtlas = true;
        return;
    }
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (surface == nullptr) {
            glyph.inAtlas = true;
            return;
        }
    }
    // Alpha is the top byte of an ARGB8888 pixel. Rows are stepped by pitch, which may exceed
    // width * 4 bytes.
    auto alphaAt = [surface](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<ptrdiff_t>(y) * surface->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // A blank glyph such as a space is marked as in the atlas with an empty box, so that later
    // requests do not draw it again.
    if (x1 < 0) {
        SDL_FreeSurface(surface);
        glyph.inAtlas = true;
        glyph.width = glyph.height = 0;
        return;
    }
    int width = x1 - x0 + 1;
    int height = y1 - y0 + 1;
    int atlasX = 0;
    int atlasY = 0;
    // Place may grow or restart the atlas, so _atlasSize and _pixels are read only after it. On
    // failure the glyph keeps its outline box.
    if (!Place(width, height, atlasX, atlasY)) {
        SDL_FreeSurface(surface);
        return;
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out =
            &_pixels[(static_cast<size_t>(atlasY + y) * static_cast<size_t>(_atlasSize) + static_cast<size_t>(atlasX)) *
                     4];
        for (int x = 0; x < width; ++x) {
            // Only alpha is written: the colour bytes keep the 255 from the fill, which leaves the
            // texture white.
            out[static_cast<size_t>(x) * 4 + 3] = alphaAt(x0 + x, y0 + y);
        }
    }
    SDL_FreeSurface(surface);
    // The surface puts the pen at x = max(0, -minX) on the baseline at the ascent.
    int originX = std::max(0, -glyph.minX);
    // With minX -2 the pen is at column 2, so ink from column 0 gives left -2. With minX 3 the pen
    // is at column 0 and ink from column 3 gives left 3.
    glyph.left = x0 - originX;
    // Surface rows run downwards: ascent 20 and first ink row 5 put the top 15 above the baseline.
    glyph.top = face->metrics.ascent - y0;
    glyph.atlasX = atlasX;
    glyph.atlasY = atlasY;
    glyph.width = width;
    glyph.height = height;
    glyph.inAtlas = true;
    ++_pixelsVersion;
}

void Font::EnsureAtlas() {
    if (_atlasSize == 0) {
        _atlasSize = kFirstAtlasSize;
        // White with zero alpha rather than black, so that filtering at a glyph's edge blends in
        // no dark colour.
        _pixels.assign(static_cast<size_t>(_atlasSize) * static_cast<size_t>(_atlasSize) * 4, 255);
        for (size_t i = 3; i < _pixels.size(); i += 4) {
            _pixels[i] = 0;
        }
    }
}

// Fills shelves from left to right, each as high as its tallest glyph. In a 1024 atlas with
// _shelfX at 1010, a 20 pixel wide glyph needs 22, would end at 1032 and so opens a new shelf.
bool Font::Place(int width, int height, int& x, int& y) {
    EnsureAtlas();
    int paddedWidth = width + kPadding * 2;
    int paddedHeight = height + kPadding * 2;
    // Without this check a glyph too big for even an empty atlas would make the loop restart it
    // for nothing.
    if (paddedWidth > kLargestAtlasSize || paddedHeight > kLargestAtlasSize) {
        return false;
    }
    // From 1024, two doublings and one restart lead to an empty 4096 atlas, well within eight
    // attempts.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (_shelfX + paddedWidth > _atlasSize) {
            _shelfY += _shelfHeight;
            _shelfX = 0;
            _shelfHeight = 0;
        }
        if (_shelfY + paddedHeight <= _atlasSize && _shelfX + paddedWidth <= _atlasSize) {
            x = _shelfX + kPadding;
            y = _shelfY + kPadding;
            _shelfX += paddedWidth;
            _shelfHeight = std::max(_shelfHeight, paddedHeight);
            return true;
        }
        GrowOrRestart();
    }
    return false;
}

void Font::GrowOrRestart() {
    if (_atlasSize < kLargestAtlasSize) {
        int oldSize = _atlasSize;
        int newSize = _atlasSize * 2;
        std::vector<std::uint8_t> grown(static_cast<size_t>(newSize) * static_cast<size_t>(newSize) * 4, 255);
        for (size_t i = 3; i < grown.size(); i += 4) {
            grown[i] = 0;
        }
        for (int y = 0; y < oldSize; ++y) {
            std::memcpy(&grown[static_cast<size_t>(y) * static_cast<size_t>(newSize) * 4],
                        &_pixels[static_cast<size_t>(y) * static_cast<size_t>(oldSize) * 4],
                        static_cast<size_t>(oldSize) * 4);
        }
        _pixels = std::move(grown);
        _atlasSize = newSize;
        // The old glyphs keep their pixels (and so their places); new shelves start below them.
        _shelfY = oldSize;
        _shelfHeight = 0;
        _shelfX = 0;
    } else {
        for (size_t i = 3; i < _pixels.size(); i += 4) {
            _pixels[i] = 0;
        }
        // Measurements stay cached and only the places are dropped. Entries are not erased,
        // because Rasterise still holds a reference to one.
        for (auto& [key, glyph] : _glyphs) {
            glyph.inAtlas = false;
        }
        _shelfX = _shelfY = _shelfHeight = 0;
    }
    // Growth counts as a move too: a glyph at atlasX 512 had u 0.5 in a 1024 atlas and has 0.25 in
    // a 2048 one.
    ++_generation;
    ++_pixelsVersion;
    // Handlers run inside Place, before the glyph that caused the rebuild has its spot. The
    // counters are raised first so that handlers see the new generation.
    textureRebuilt().Invoke(this);
}

std::shared_ptr<Texture2D> Font::texture() {
    EnsureAtlas();
    if (_texturedVersion != _pixelsVersion || _texture == nullptr) {
        // A grown atlas gets a new Texture2D, so a pointer kept from before still shows the old
        // one. At the same size the pixels are replaced in place.
        if (_texture == nullptr || _texture->width() != _atlasSize) {
            _texture = std::make_shared<Texture2D>(_atlasSize, _atlasSize, _pixels);
            _texture->SetName(name() + " Atlas");
        } else {
            _texture->SetPixels(_pixels);
        }
        _texturedVersion = _pixelsVersion;
    }
    return _texture;
}

} // namespace Engine::UI
