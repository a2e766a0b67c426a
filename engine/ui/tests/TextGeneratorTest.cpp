/*
 * Lays out text with the default font and checks the outcome by counts and geometry, without a
 * scene or a window. Settings supplies the common options; Populate then fills the generator with
 * four vertices for each drawn glyph, along with line count, visible character count and extents,
 * and a later call on the same generator replaces them. Character counts are in UTF-16 units,
 * hence the comparisons with Utf8::Utf16Length.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/Utf8.h"

namespace Engine::UI {
namespace {

class TextGeneratorTest : public ::testing::Test {
protected:
    TextGenerationSettings Settings(Vector2 extents, int size = 32) {
        TextGenerationSettings settings;
        // The settings hold a bare pointer; the fixture's `font` keeps the object alive.
        settings.font = font.get();
        settings.fontSize = size;
        settings.generationExtents = extents;
        // With the pivot at the top left, x runs from 0 to the width of the box and y goes down
        // from 0, so a test can compare x with the width directly.
        settings.pivot = {0.0f, 1.0f};
        return settings;
    }
    // The height of the tallest quad of the generated text.
    static float TallestQuad(const TextGenerator& generator, size_t firstQuad, size_t quadCount) {
        float tallest = 0.0f;
        // Vertex 0 of a quad is its top left and 2 its bottom right. A quad counts when all four
        // of its vertices exist; with none in range the result is 0.
        for (size_t q = firstQuad; q < firstQuad + quadCount && q * 4 + 3 < generator.verts().size(); ++q) {
            tallest = std::max(tallest, generator.verts()[q * 4].position.y - generator.verts()[q * 4 + 2].position.y);
        }
        return tallest;
    }

    std::shared_ptr<Font> font = Font::Default();
    TextGenerator generator;
};

TEST_F(TextGeneratorTest, MeasuresChineseJapaneseKoreanAndLatinHeadless) {
    ASSERT_NE(font, nullptr);
    for (char32_t c : {U'中', U'あ', U'한', U'A'}) {
        CharacterInfo info;
        ASSERT_TRUE(font->GetCharacterInfo(c, info, 32)) << static_cast<unsigned>(c);
        EXPECT_GT(info.advance, 10);
    }
    CharacterInfo missing;
    // A character the font lacks gives false and a zero advance.
    EXPECT_FALSE(font->GetCharacterInfo(0x1F600, missing, 32));
    EXPECT_EQ(missing.advance, 0);
}

TEST_F(TextGeneratorTest, BestFitPicksTheLargestSizeThatFits) {
    const std::string text = "The quick brown fox jumps over the lazy dog 敏捷的狐狸";
    TextGenerationSettings settings = Settings({420.0f, 120.0f});
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 10;
    settings.resizeTextMaxSize = 80;
    ASSERT_TRUE(generator.Populate(text, settings));
    int chosen = generator.fontSizeUsedForBestFit();
    // Strictly between the limits, so the size was found by fitting and is not just an end of the
    // range.
    EXPECT_GT(chosen, 10);
    EXPECT_LT(chosen, 80);
    EXPECT_EQ(generator.characterCountVisible(), Utf8::Utf16Length(text));

    // At the chosen size everything shows; one point larger, it does not.
    TextGenerationSettings fixed = Settings({420.0f, 120.0f}, chosen);
    TextGenerator probe;
    probe.Populate(text, fixed);
    EXPECT_EQ(probe.characterCountVisible(), Utf8::Utf16Length(text));
    // Losing characters at one point more proves that the chosen size is the largest that fits.
    fixed.fontSize = chosen + 1;
    probe.Populate(text, fixed);
    EXPECT_LT(probe.characterCountVisible(), Utf8::Utf16Length(text));
}

TEST_F(TextGeneratorTest, BestFitFallsToTheMinimumWhenNothingFits) {
    TextGenerationSettings settings = Settings({40.0f, 10.0f});
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 12;
    settings.resizeTextMaxSize = 40;
    generator.Populate("far too long a text for this box", settings);
    // The minimum is used even though the text does not fit at 12 either.
    EXPECT_EQ(generator.fontSizeUsedForBestFit(), 12);
}

TEST_F(TextGeneratorTest, RichTextSizeAndColourTags) {
    const std::string text = "<size=64>A</size>A<color=#FF0000>A</color>";
    ASSERT_TRUE(generator.Populate(text, Settings({800.0f, 200.0f}, 20)));
    // Three letters of four vertices each: the tags themselves make no quads.
    ASSERT_EQ(generator.vertexCount(), 12);
    float big = TallestQuad(generator, 0, 1);
    float small = TallestQuad(generator, 1, 1);
    // The first letter is set at 64 and the second at the base size of 20, a ratio of 3.2.
    EXPECT_NEAR(big / small, 64.0f / 20.0f, 0.3f);
    // Vertex 8 begins the third quad, the red letter; vertex 4 begins the second, which has no
    // colour tag and stays white.
    EXPECT_EQ(generator.verts()[8].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(generator.verts()[4].color, Color32(255, 255, 255, 255));
    // Tags count as characters of the string, and every one of them is visible.
    EXPECT_EQ(generator.characterCountVisible(), static_cast<int>(text.size()));
}

TEST_F(TextGeneratorTest, MalformedTagsStayText) {
    const std::string text = "<size=x>B</color>";
    ASSERT_TRUE(generator.Populate(text, Settings({800.0f, 200.0f}, 20)));
    // "<size=x>" and "</color>" (closing nothing) are drawn as they are: 17 glyphs.
    EXPECT_EQ(generator.vertexCount() / 4, 17);
    TextGenerationSettings plain = Settings({800.0f, 200.0f}, 20);
    // Without rich text even a well-formed tag is drawn: 9 characters, the B and 7 more make 17.
    plain.richText = false;
    generator.Populate("<size=40>B</size>", plain);
    EXPECT_EQ(generator.vertexCount() / 4, 17);
}

TEST_F(TextGeneratorTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    TextGenerationSettings settings = Settings({200.0f, 1000.0f});
    generator.Populate("alpha beta gamma delta", settings);
    EXPECT_GE(generator.lineCount(), 2);
    for (const UIVertex& v : generator.verts()) {
        // One unit of slack on the width of 200.
        EXPECT_LE(v.position.x, 201.0f);
    }
    generator.Populate("中文文本没有空格也能换行", settings);
    // The text has no spaces, so a second line can come only from a break between two characters;
    // the full count below shows that the break loses none.
    EXPECT_GE(generator.lineCount(), 2);
    EXPECT_EQ(generator.characterCountVisible(), Utf8::Utf16Length("中文文本没有空格也能换行"));
}

TEST_F(TextGeneratorTest, TruncatesLinesBelowTheRectangle) {
    TextGenerationSettings settings = Settings({2000.0f, 50.0f});
    generator.Populate("first\nsecond\nthird", settings);
    EXPECT_EQ(generator.lineCount(), 1);
    // The box has room for one line: "first" and its newline make 6.
    EXPECT_EQ(generator.characterCountVisible(), 6);
    // Overflow lets lines run on below the rectangle, so all three are kept.
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    generator.Populate("first\nsecond\nthird", settings);
    EXPECT_EQ(generator.lineCount(), 3);
}

TEST_F(TextGeneratorTest, AlignsLinesInTheRectangle) {
    TextGenerationSettings settings = Settings({1000.0f, 200.0f});
    // A central pivot puts the origin in the middle: the box spans -500 to 500 and -100 to 100, so
    // centred text lies around 0 and the upper right corner is (500, 100).
    settings.pivot = {0.5f, 0.5f};
    settings.textAnchor = TextAnchor::MiddleCenter;
    generator.Populate("Hi", settings);
    Rect extents = generator.rectExtents();
    EXPECT_NEAR(extents.center().x, 0.0f, 1.0f);
    EXPECT_NEAR(extents.center().y, 0.0f, 1.0f);
    settings.textAnchor = TextAnchor::UpperRight;
    generator.Populate("Hi", settings);
    EXPECT_NEAR(generator.rectExtents().xMax(), 500.0f, 1.0f);
    EXPECT_NEAR(generator.rectExtents().yMax(), 100.0f, 1.0f);
}

TEST_F(TextGeneratorTest, ScaleFactorWorksInPixels) {
    TextGenerationSettings settings = Settings({1000.0f, 200.0f}, 20);
    float unscaled = generator.GetPreferredWidth("Width", settings);
    settings.scaleFactor = 2.0f;
    float scaled = generator.GetPreferredWidth("Width", settings);
    // The preferred width is in unscaled units, so doubling the scale hardly changes it. The
    // extents below are in pixels and come out twice as wide.
    EXPECT_NEAR(scaled, unscaled, unscaled * 0.08f);
    generator.Populate("Width", settings);
    EXPECT_NEAR(generator.rectExtents().width, scaled * 2.0f, 2.0f);
}

TEST_F(TextGeneratorTest, GlyphsLandInTheAtlas) {
    generator.Populate("漢字かなカナ한글", Settings({1000.0f, 200.0f}));
    ASSERT_EQ(generator.vertexCount(), 8 * 4);
    auto texture = font->texture();
    ASSERT_NE(texture, nullptr);
    // Every quad's texture area holds ink.
    for (int q = 0; q < 8; ++q) {
        const UIVertex& topLeft = generator.verts()[static_cast<size_t>(q) * 4];
        const UIVertex& bottomRight = generator.verts()[static_cast<size_t>(q) * 4 + 2];
        int x0 = static_cast<int>(topLeft.uv0.x * static_cast<float>(texture->width()));
        int x1 = static_cast<int>(bottomRight.uv0.x * static_cast<float>(texture->width()));
        // Texture v grows upwards while the pixel rows are counted from the top, so v is flipped
        // and the top edge gives the smaller row.
        int y0 = static_cast<int>((1.0f - topLeft.uv0.y) * static_cast<float>(texture->height()));
        int y1 = static_cast<int>((1.0f - bottomRight.uv0.y) * static_cast<float>(texture->height()));
        int ink = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Adds 1 for each pixel whose fourth byte, the alpha, is above 128.
                ink += texture->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(texture->width()) +
                                          static_cast<size_t>(x)) *
                                             4 +
                                         3] > 128;
            }
        }
        EXPECT_GT(ink, 20) << "quad " << q;
    }
}

} // namespace
} // namespace Engine::UI
