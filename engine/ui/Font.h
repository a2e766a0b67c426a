#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Texture2D.h"
#include "engine/ui/FontStyle.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine::UI {

// What a font knows of one character at one size and style. Sizes are in pixels (the em size); positions are
// relative to the pen on the baseline, y up.
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    // How far the pen moves after the character.
    int advance = 0;
    // The box the character's quad covers: its ink when it is in the atlas, the outline's box otherwise.
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    // The quad's corners in the atlas texture (origin at the bottom left); valid once the character was requested.
    Vector2 uvBottomLeft;
    Vector2 uvTopRight;
    bool inTexture = false;

    int glyphWidth() const { return maxX - minX; }
    int glyphHeight() const { return maxY - minY; }
};

// Line metrics of a font at one size, in pixels.
struct FontMetrics {
    int ascent = 0;
    // Below the baseline, negative.
    int descent = 0;
    int lineHeight = 0;
};

// A scalable font read through SDL2_ttf (FreeType), with a regular and optionally a bold face file; italic styles are
// slanted by the renderer. Measurement works without a window. Characters asked for with RequestCharactersInTexture
// are drawn into one glyph atlas, a CPU image shared by every size and style of the font; when it is full it grows
// (up to 4096 x 4096) or starts again, and textureRebuilt tells the texts to lay themselves out again. Characters the
// font does not have are left out (no replacement boxes). Main thread only.
class Font : public Object {
public:
    Font(std::string regularPath, int regularIndex, std::string boldPath = {}, int boldIndex = 0);
    ~Font() override;

    // The UI's font: Noto Sans CJK (Chinese, Japanese, Korean and Latin), regular and bold, found through fontconfig.
    // Falls back to fontconfig's best sans-serif match; nullptr (logged) when there is none.
    static std::shared_ptr<Font> Default();
    // A font of the system's font family, found through fontconfig (nullptr when nothing matches).
    static std::shared_ptr<Font> CreateDynamicFontFromOSFont(const std::string& familyName);
    // The file and face index fontconfig picks for a pattern such as "Noto Sans CJK SC:style=Bold".
    static bool FindFontFile(const std::string& pattern, std::string& path, int& index);

    const std::string& path() const { return _regularPath; }
    bool IsValid();

    bool HasCharacter(char32_t character);
    // False (info with advance 0) when the font lacks the character.
    bool GetCharacterInfo(char32_t character, CharacterInfo& info, int size, FontStyle style = FontStyle::Normal);
    // Puts the characters of the UTF-8 text into the atlas at that size and style.
    void RequestCharactersInTexture(std::string_view text, int size, FontStyle style = FontStyle::Normal);
    void RequestCharacter(char32_t character, int size, FontStyle style);
    FontMetrics GetMetrics(int size, FontStyle style = FontStyle::Normal);

    // The atlas as a texture (white, with the glyphs' coverage in alpha), updated from the CPU copy when read.
    std::shared_ptr<Texture2D> texture();
    // Counts the changes of the atlas pixels (new glyphs, growth, restarts).
    std::uint64_t textureVersion() const { return _pixelsVersion; }
    // Counts the times the glyphs moved in the atlas (growth, restarts): every quad made before is stale.
    std::uint64_t atlasGeneration() const { return _generation; }
    int atlasSize() const { return _atlasSize; }

    // Raised with the font when its atlas grew or started again.
    static Event<Font*>& textureRebuilt();

private:
    struct Glyph {
        bool provided = false;
        int advance = 0;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool inAtlas = false;
        int atlasX = 0, atlasY = 0, width = 0, height = 0;
        // Quad placement from the pen: left edge and top edge (y up).
        int left = 0, top = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        FontMetrics metrics;
    };

    static std::uint64_t Key(char32_t character, int size, FontStyle style) {
        return (static_cast<std::uint64_t>(character) << 24) | (static_cast<std::uint64_t>(size & 0x3FFFFF) << 2) |
               static_cast<std::uint64_t>(style);
    }
    Face* GetFace(int size, FontStyle style);
    Glyph* GetGlyph(char32_t character, int size, FontStyle style);
    void Rasterise(Glyph& glyph, char32_t character, int size, FontStyle style);
    void EnsureAtlas();
    bool Place(int width, int height, int& x, int& y);
    void GrowOrRestart();

    std::string _regularPath;
    int _regularIndex;
    std::string _boldPath;
    int _boldIndex;
    bool _failed = false;
    std::unordered_map<int, Face> _faces;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;

    int _atlasSize = 0;
    std::vector<std::uint8_t> _pixels;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    std::uint64_t _pixelsVersion = 0;
    std::uint64_t _generation = 0;
    std::uint64_t _texturedVersion = ~0ull;
    std::shared_ptr<Texture2D> _texture;
};

} // namespace Engine::UI
