/*
 * Checks text helpers and components that measure, fit, space or scroll a text. Show builds a
 * scene around one node, Get finds a component in it by path, and Step lets the components react.
 * Expected widths come from the font's glyph advances or are multiples of a measured width, so the
 * tests do not fix the width of any glyph. Order matters in two places: AutoText fits when the
 * string changes, so its limits must be set before the next Step, and the RollingText checks build
 * on the time of the steps before them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/RectTransform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "services/utils/UIUtility.h"
#include "ui/components/AutoText.h"
#include "ui/components/AutoTitle.h"
#include "ui/components/RollingText.h"
#include "ui/components/TextBestFit.h"

using namespace ORVANE::GameUI::Global::Components;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::Text;
using Engine::UI::UINode;
using ORVANE::Utils::UIUtility;

namespace {

class TextWidgetsTest : public Engine::Testing::EngineFixture {
protected:
    // A canvas holding the nodes, shown as the scene's first frame.
    void Show(UINode node) {
        // The node is captured by value, so the builder holds its own copy however long LoadScene
        // keeps it.
        LoadScene("Texts", [node = std::move(node)] { UINode::Canvas("Canvas").Add(node).Build(nullptr); });
    }
    template <class T> T* Get(const std::string& path) {
        GameObject* object = Engine::Testing::UIDriver::Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // A node with a TextBestFit of best fit `min`..`max` in a box of `size`.
    static UINode BestFitNode(const std::string& name, const std::string& text, int min, int max, Vector2 size) {
        // The build function runs when the scene is built, after this call has returned. Capturing
        // by value copies the text; a reference to the parameter could be dangling by then.
        return UINode(name,
                      [=](GameObject* object, const std::optional<Engine::Color>&) {
                          auto* fit = object->AddComponent<TextBestFit>();
                          fit->SetText(text);
                          fit->SetResizeTextForBestFit(true);
                          fit->SetResizeTextMinSize(min);
                          fit->SetResizeTextMaxSize(max);
                          return object->transform();
                      })
            .Size(size);
    }
};

} // namespace

TEST_F(TextWidgetsTest, TextWidthIsTheSumOfTheGlyphAdvancesAtTheTextsSize) {
    Show(UINode::Label("Label", "Wide", 40));
    Text* text = Get<Text>("Canvas/Label");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->font(), nullptr);
    int sum = 0;
    for (char32_t c : std::u32string(U"Wide")) {
        Engine::UI::CharacterInfo info;
        ASSERT_TRUE(text->font()->GetCharacterInfo(c, info, 40));
        sum += info.advance;
    }
    EXPECT_GT(sum, 0);
    EXPECT_EQ(UIUtility::CalculateLengthOfText(*text, "Wide"), sum);
    EXPECT_EQ(UIUtility::CalculateLength(*text, "Wide"), sum);
    EXPECT_EQ(UIUtility::GetLength(*text), sum);
    EXPECT_EQ(UIUtility::CalculateLengthOfText(*text, ""), 0);
    // A character the font lacks adds nothing (a private-use code point).
    EXPECT_EQ(UIUtility::CalculateLengthOfText(*text, "Wide\xEE\x80\x80"), sum);
}

TEST_F(TextWidgetsTest, ABestFitTextIsMeasuredAtTheSizeItDrawsAt) {
    Show(BestFitNode("Fit", "Measured", 10, 40, {2000, 200}));
    auto* fit = Get<TextBestFit>("Canvas/Fit");
    ASSERT_EQ(fit->FontSizeReal(), 40);
    // The drawing does not use this size: best fit draws at 40, so a width measured at 12 would
    // fall short of the sum.
    fit->SetFontSize(12);
    Engine::UI::CharacterInfo info;
    int sum = 0;
    for (char32_t c : std::u32string(U"Measured")) {
        fit->font()->GetCharacterInfo(c, info, 40);
        sum += info.advance;
    }
    EXPECT_EQ(UIUtility::GetLength(*fit), sum);
}

TEST_F(TextWidgetsTest, MaterialSettersWorkOnAFreshCopyAndRefuseUnknownProperties) {
    Show(UINode::Label("Label", "x"));
    Text* text = Get<Text>("Canvas/Label");
    auto before = text->material();
    const int color = Engine::Material::ColorId();
    EXPECT_TRUE(UIUtility::SetMaterialColor(*text, color, Engine::Color(1, 0, 0, 1)));
    // The setter puts a new material in place and changes that one, so whatever else uses the
    // earlier material keeps its colour.
    EXPECT_NE(text->material(), before);
    EXPECT_EQ(text->material()->GetColor(color).g, 0.0f);
    auto first = text->material();
    EXPECT_FALSE(UIUtility::SetMaterialFloat(*text, Engine::Shader::PropertyToID("_NoSuchValue"), 2.0f));
    // Even a refused call leaves a new copy behind, with the values it had.
    EXPECT_NE(text->material(), first);
    EXPECT_EQ(text->material()->GetColor(color).g, 0.0f);
}

TEST_F(TextWidgetsTest, AutoTextFitsLatinAndChineseTextsToTheirMaximumLength) {
    struct Case {
        const char* text;
        bool enableX;
        float maxOverWidth; // maxLength as a multiple of the text's width
        // 0 marks the row whose rectangle is set to the text's width plus 20 instead of being
        // derived from maxLength.
        float expectedWidthOverMax;
        float kx, ky, kz; // expected scale over originalScale
    };
    // Take a measured width of 300. The Chinese row has a limit of 400 and gets a rectangle of 400
    // / 0.85 = 470.6, which its scale of 0.85 brings back to 400. The enableX row has a limit of
    // 200, gets a rectangle of 320 and is squeezed by 200 / 300 in x alone.
    const Case cases[] = {
        {"Latin text", false, 4.0f / 3.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        {"汉字标题", false, 4.0f / 3.0f, 1.0f / 0.85f, 0.85f, 0.85f, 0.85f},
        // Twice too wide, shrinking horizontally only.
        {"Latin text", true, 2.0f / 3.0f, 0.0f, 2.0f / 3.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Show(UINode::Label("Label", "").Attach<AutoText>([](AutoText*) {}));
        Text* text = Get<Text>("Canvas/Label");
        auto* fit = Get<AutoText>("Canvas/Label");
        const Vector3 original(1.5f, 2.0f, 1.0f);
        fit->originalScale = original;
        fit->enableX = c.enableX;
        // No Step may come between here and setting maxLength: a string is fitted once after it
        // changes, so a frame in between would spend that fit on the old limit.
        text->SetText(c.text);
        const float width = static_cast<float>(UIUtility::GetLength(*text));
        ASSERT_GT(width, 0.0f);
        fit->maxLength = width * c.maxOverWidth;
        Step();
        RectTransform* rect = text->rectTransform();
        if (c.expectedWidthOverMax > 0.0f) {
            EXPECT_NEAR(rect->rect().width, fit->maxLength * c.expectedWidthOverMax, 1e-3f);
        } else {
            EXPECT_NEAR(rect->rect().width, width + 20.0f, 1e-3f);
        }
        EXPECT_NEAR(rect->localScale().x, original.x * c.kx, 1e-4f);
        EXPECT_NEAR(rect->localScale().y, original.y * c.ky, 1e-4f);
        EXPECT_NEAR(rect->localScale().z, c.kz, 1e-4f);
    }
}

TEST_F(TextWidgetsTest, AutoTextFitsOnlyWhenTheStringChangesAndSwapsSpecialKeys) {
    Show(UINode::Label("Label", "").Attach<AutoText>([](AutoText* fit) {
        // Far wider than the text, so a fitted rectangle is easy to tell by its width of 10000.
        fit->maxLength = 10000;
        fit->enableSpecialKeys = true;
        fit->SetSpecialKeys({{"KEY", "Replaced"}});
    }));
    Text* text = Get<Text>("Canvas/Label");
    RectTransform* rect = text->rectTransform();
    text->SetText("KEY");
    Step();
    EXPECT_EQ(text->text(), "Replaced");
    // The replacement is fitted again in the next frame.
    Step();
    EXPECT_NEAR(rect->rect().width, 10000.0f, 1e-3f);
    // Unchanged strings are not measured again: a width set by hand stays.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 5.0f);
    Step(2);
    EXPECT_NEAR(rect->rect().width, 5.0f, 1e-3f);
    // A direct call fits even though the string is unchanged, unlike the frame updates before it.
    Get<AutoText>("Canvas/Label")->DoUpdate();
    EXPECT_NEAR(rect->rect().width, 10000.0f, 1e-3f);
}

TEST_F(TextWidgetsTest, AutoTitleSpacesTheTitleAndAnEqualStringCostsNoRelayout) {
    // The sized space goes between characters, not before the first or after the last, so a single
    // character stays bare. 字 is several bytes in UTF-8 and must not be split.
    EXPECT_EQ(AutoTitle::Spaced("ABC", 20), "A<size=20> </size>B<size=20> </size>C");
    EXPECT_EQ(AutoTitle::Spaced("", 20), "");
    EXPECT_EQ(AutoTitle::Spaced("字", 5), "字");
    Show(UINode::Label("Title", "").Attach<AutoTitle>([](AutoTitle* title) {
        title->title = "ABC";
        title->size = 20;
    }));
    Text* text = Get<Text>("Canvas/Title");
    auto* title = Get<AutoTitle>("Canvas/Title");
    EXPECT_EQ(text->text(), "A<size=20> </size>B<size=20> </size>C");
    Step();
    // Writing the same text again every frame would leave the vertices dirty and cost a rebuild
    // each time.
    EXPECT_FALSE(text->verticesDirty());
    title->SetSize(8);
    EXPECT_EQ(text->text(), "A<size=8> </size>B<size=8> </size>C");
    title->SetTitle("");
    EXPECT_EQ(text->text(), "");
}

TEST_F(TextWidgetsTest, RollingTextScrollsOnlyATextWiderThanItsMask) {
    RollingText* rolling = nullptr;
    LoadScene("Rolling", [&rolling] {
        UINode::Canvas("Canvas")
            .Add(UINode::Mask("Mask", {})
                     .Size({300, 60})
                     .Add(UINode::Label("Forward", ""))
                     .Add(UINode::Label("Deferred", "")))
            .Attach<RollingText>([&rolling](RollingText* r) { rolling = r; })
            .Build(nullptr);
    });
    ASSERT_NE(rolling, nullptr);
    rolling->textMask = Engine::Testing::UIDriver::Find("Canvas/Mask")->GetComponent<RectTransform>();
    rolling->forwardText = Get<Text>("Canvas/Mask/Forward");
    rolling->deferredText = Get<Text>("Canvas/Mask/Deferred");

    rolling->SetText("Hi");
    Step();
    EXPECT_FALSE(rolling->IsRolling());
    EXPECT_FALSE(rolling->deferredText->gameObject()->activeSelf());
    EXPECT_EQ(rolling->forwardText->rectTransform()->anchoredPosition().x, 0.0f);

    // 100 units wider than the mask: one pass every (width + 400) / 200 s.
    rolling->textLength = 400.0f;
    rolling->SetText("Hi");
    EXPECT_TRUE(rolling->IsRolling());
    // 400 of text plus 200 of spacing make the pass of 600; the pause counts as 200 more. At 200
    // units a second the whole cycle lasts 4 s.
    EXPECT_FLOAT_EQ(rolling->TextLengthWithAll(), 800.0f);
    Step(30); // 0.5 s: 100 units in
    EXPECT_TRUE(rolling->deferredText->gameObject()->activeSelf());
    // 30 steps are 0.5 s, so one frame is 200 / 60 = 3.3 units; the tolerance of 4 lets the
    // position be one frame off.
    EXPECT_NEAR(rolling->RollingPos(), 100.0f, 4.0f);
    EXPECT_NEAR(rolling->forwardText->rectTransform()->anchoredPosition().x, -rolling->RollingPos(), 1e-3f);
    // The second copy runs one pass length, 600, behind the first and so reaches 0 just when the
    // pass ends.
    EXPECT_NEAR(rolling->deferredText->rectTransform()->anchoredPosition().x, 600.0f - rolling->RollingPos(), 1e-3f);
    Step(180); // 3.5 s: 700 units, in the pause after the pass of 600: the deferred copy is home
    EXPECT_FLOAT_EQ(rolling->RollingPos(), 600.0f);
    EXPECT_NEAR(rolling->deferredText->rectTransform()->anchoredPosition().x, 0.0f, 1e-3f);
    Step(60); // 4.5 s: 900 units, second pass, 100 in: the copies swapped roles
    // 900 - 800 = 100. The deferred copy now leads from 0, where it stood during the pause, so the
    // text goes on without a jump.
    EXPECT_NEAR(rolling->RollingPos(), 100.0f, 4.0f);
    EXPECT_NEAR(rolling->deferredText->rectTransform()->anchoredPosition().x, -rolling->RollingPos(), 1e-3f);

    // A pass of no length does not roll.
    rolling->textSpacing = -400.0f;
    rolling->stayTime = 0.0f;
    Step();
    EXPECT_FALSE(rolling->deferredText->gameObject()->activeSelf());
    EXPECT_EQ(rolling->RollingPos(), 0.0f);
}

TEST_F(TextWidgetsTest, TextBestFitChoosesTheLargestSizeAtWhichTheWholeTextShows) {
    struct Case {
        const char* name;
        std::string text;
        int min, max;
        Vector2 box;
        int expected;
    };
    const std::string longText(300, 'w');
    // A text that fits at no size falls back to the minimum, 10. When the limits are crossed the
    // maximum wins, so 30 to 20 gives 20.
    const Case cases[] = {
        {"FitsAtMax", "Short", 10, 40, {2000, 200}, 40},
        {"FitsNowhere", longText, 10, 40, {50, 20}, 10},
        {"MaxBelowMin", "Short", 30, 20, {2000, 200}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(BestFitNode("Fit", c.text, c.min, c.max, c.box));
        auto* fit = Get<TextBestFit>("Canvas/Fit");
        // Read before the explicit Rebuild and again after it: building the mesh once more must
        // not change the chosen size.
        EXPECT_EQ(fit->FontSizeReal(), c.expected);
        fit->Rebuild();
        EXPECT_EQ(fit->FontSizeReal(), c.expected);
    }
    // Somewhere in between: the largest size that shows all, one size larger cuts it.
    Show(BestFitNode("Fit", "Fit me into two lines of this box", 10, 60, {300, 100}));
    auto* fit = Get<TextBestFit>("Canvas/Fit");
    fit->Rebuild();
    const int chosen = fit->FontSizeReal();
    EXPECT_GT(chosen, 10);
    EXPECT_LT(chosen, 60);
    EXPECT_GE(fit->VisibleLines(), 1);
    Engine::UI::TextGenerator probe;
    // Takes the component's own settings for the same box, then switches best fit off so that the
    // size stays at one above the chosen. Otherwise the generator could shrink the text until it
    // fits.
    auto settings = fit->GetGenerationSettings({300, 100});
    settings.resizeTextForBestFit = false;
    settings.fontSize = chosen + 1;
    probe.Populate(fit->text(), settings);
    // The text is ASCII, so its size in bytes equals its character count; fewer visible characters
    // mean that the larger size cuts the text.
    EXPECT_LT(probe.characterCountVisible(), static_cast<int>(fit->text().size()));
}

TEST_F(TextWidgetsTest, TextBestFitWithoutBestFitReportsNoSize) {
    Show(BestFitNode("Fit", "Plain", 10, 40, {2000, 200}));
    auto* fit = Get<TextBestFit>("Canvas/Fit");
    fit->SetResizeTextForBestFit(false);
    Show(UINode("Plain", [](GameObject* object, const std::optional<Engine::Color>&) {
        auto* plain = object->AddComponent<TextBestFit>();
        plain->SetText("Plain");
        return object->transform();
    }));
    auto* plain = Get<TextBestFit>("Canvas/Plain");
    plain->Rebuild();
    // 0 means that best fit chose no size, not that nothing is drawn: the mesh still has vertices.
    EXPECT_EQ(plain->FontSizeReal(), 0);
    EXPECT_FALSE(plain->mesh().vertices.empty());
}
