/*
 * Drives the language chooser without a window: it is launched, its buttons are clicked by path,
 * and the stored language, callbacks, overlay and title are checked. The fixture registers the
 * panel's template before any launch, because Launch builds the overlay from it. Two tests
 * register a smaller template under the same path to control the title settings. A choice stores
 * the language first, then runs the callback, and the overlay is gone a frame later, so tests step
 * before they look for leftovers. The title's timing is checked both as a plain calculation and
 * frame by frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/global/OrvPrefs.h"
#include "services/language/LanguageManager.h"
#include "services/language/LanguageSetterPanel.h"

using Engine::GameObject;
using ORVANE::Global::OrvPrefs;
using ORVANE::Language::LanguageManager;
using ORVANE::Language::LanguageSetterPanel;
using ORVANE::Language::LanguageType;

namespace {

class LanguageSetterPanelTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        LanguageSetterPanel::RegisterTemplate();
        LoadScene("Splash", [] {});
    }
    static int Overlays() {
        // Find gives one overlay at most; its scene is then searched for other roots of the same
        // name. Going through that scene matters because the overlay outlives scene loads and need
        // not be in the current one.
        GameObject* any = GameObject::Find("LanguageSetterPanel");
        if (any == nullptr) {
            return 0;
        }
        int count = 0;
        for (GameObject* root : any->scene().GetRootGameObjects()) {
            count += root->name() == "LanguageSetterPanel" ? 1 : 0;
        }
        return count;
    }

    Engine::Testing::UIDriver ui{host};
};

} // namespace

TEST(LanguageSetterPanelTitleTest, EachPresetFadesInAndOut) {
    struct Case {
        float time;
        std::size_t index;
        float alpha;
    };
    // With three presets of 2 seconds and a transition of 0.25, each fade lasts 0.5 seconds. At
    // 2.25 the second preset is 0.25 seconds in, so alpha is 0.25 / 0.5 = 0.5; at 3.8 it has 0.2
    // seconds left, giving 0.4. At 6.1 the cycle has wrapped to the first preset.
    const Case cases[] = {{2.25f, 1, 0.5f}, {2.6f, 1, 1.0f}, {3.8f, 1, 0.4f}, {4.1f, 2, 0.2f}, {6.1f, 0, 0.2f}};
    for (const Case& c : cases) {
        const auto state = LanguageSetterPanel::TitleAt(c.time, 3, 2, 0.25f);
        EXPECT_EQ(state.index, c.index) << c.time;
        EXPECT_NEAR(state.alpha, c.alpha, 1e-4) << c.time;
    }
}

TEST_F(LanguageSetterPanelTest, ChoosingKoreanStoresItBeforeTheCallbackWhichTranslatesInKorean) {
    // Starting from English makes sure that both the stored 40 and the Korean text come from the
    // click.
    LanguageManager::SetUsingLanguage(LanguageType::English);
    int stored = -1;
    std::string translated;
    LanguageType chosen = LanguageType::SimChinese;
    LanguageSetterPanel::Launch([&](LanguageType language) {
        chosen = language;
        // Read inside the callback, since a check after the click could not tell whether the
        // language was stored before or after the call.
        stored = OrvPrefs::GetInt("Lang_Type", -1);
        translated = LanguageManager::Translate("basic.error");
    });
    Step();
    ASSERT_TRUE(ui.Click("LanguageSetterPanel/Buttons/Korean"));
    EXPECT_EQ(chosen, LanguageType::Korean);
    EXPECT_EQ(stored, 40);
    EXPECT_EQ(translated, "오류");
    Step();
    EXPECT_EQ(LanguageSetterPanel::Instance(), nullptr);
    EXPECT_EQ(GameObject::Find("LanguageSetterPanel"), nullptr);
}

TEST_F(LanguageSetterPanelTest, ASecondLaunchReplacesTheFirstAndItsCallback) {
    std::vector<std::string> calls;
    LanguageSetterPanel::Launch([&](LanguageType) { calls.emplace_back("first"); });
    Step();
    LanguageSetterPanel::Launch([&](LanguageType) { calls.emplace_back("second"); });
    EXPECT_EQ(log.Messages(Engine::LogType::Log).back(), "LanguageSetterPanel should be instanced.");
    // A frame passes before counting, so that the removal of the first overlay has taken effect.
    Step();
    EXPECT_EQ(Overlays(), 1);
    ASSERT_TRUE(ui.Click("LanguageSetterPanel/Buttons/English"));
    // The first callback is dropped with its overlay: it runs neither on replacement nor on the
    // click.
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(LanguageSetterPanelTest, TheOverlaySurvivesSceneLoadsAndShowsFiveLanguages) {
    LanguageSetterPanel::Launch({});
    Step();
    // The scene changes while the chooser is open; the checks below find the same buttons and
    // captions afterwards.
    LoadScene("Next", [] {});
    ASSERT_NE(LanguageSetterPanel::Instance(), nullptr);
    const char* names[][2] = {{"SimChinese", "简体中文"},
                              {"TradChinese", "繁體中文"},
                              {"English", "English"},
                              {"Japanese", "日本語"},
                              {"Korean", "한국어"}};
    for (const auto& name : names) {
        GameObject* button = GameObject::Find(std::string("LanguageSetterPanel/Buttons/") + name[0]);
        ASSERT_NE(button, nullptr) << name[0];
        EXPECT_EQ(button->transform()->Find("Text")->gameObject()->GetComponent<Engine::UI::Text>()->text(), name[1]);
    }
    EXPECT_EQ(LanguageSetterPanel::Instance()->titlePresets.size(), 5u);
}

TEST_F(LanguageSetterPanelTest, ALaunchFromTheCallbackStaysOpen) {
    // The callback opens a new chooser while the old one is still handling its click. Closing the
    // old one must not take the new one, or its Instance, with it.
    LanguageSetterPanel::Launch([](LanguageType) { LanguageSetterPanel::Launch({}); });
    Step();
    ASSERT_TRUE(ui.Click("LanguageSetterPanel/Buttons/Japanese"));
    Step();
    ASSERT_NE(LanguageSetterPanel::Instance(), nullptr);
    EXPECT_EQ(Overlays(), 1);
    // The new overlay's buttons still work.
    EXPECT_TRUE(ui.Click("LanguageSetterPanel/Buttons/English"));
    Step();
    EXPECT_EQ(LanguageSetterPanel::Instance(), nullptr);
}

TEST_F(LanguageSetterPanelTest, WithoutUsableTitleSettingsTheFirstPresetStaysOpaque) {
    Engine::Resources::RegisterTemplate(LanguageSetterPanel::TemplatePath,
                                        Engine::Template([](Engine::Transform* parent) {
                                            GameObject* root = GameObject::Create("LanguageSetterPanel", parent);
                                            GameObject* title = GameObject::Create("Title", root->transform());
                                            auto* text = title->AddComponent<Engine::UI::Text>();
                                            // The text starts at alpha 0.3, so the final value of
                                            // 1 shows that the panel set it and did not merely
                                            // leave it alone.
                                            text->SetColor(Engine::Color(1, 1, 1, 0.3f));
                                            auto* panel = root->AddComponent<LanguageSetterPanel>();
                                            panel->titleText = text;
                                            panel->titlePresets = {"first", "second"};
                                            // A duration of zero gives no time slot to cycle
                                            // through, so the panel has to hold the first preset.
                                            panel->titleDuration = 0;
                                            return root;
                                        }));
    LanguageSetterPanel::Launch({});
    Step(120);
    auto* text = GameObject::Find("LanguageSetterPanel/Title")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(text->text(), "first");
    EXPECT_FLOAT_EQ(text->color().a, 1);
    // One error after 120 frames means the bad setting is reported once and not on each frame.
    EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
}

TEST_F(LanguageSetterPanelTest, TheTitleCyclesFrameByFrame) {
    Engine::Resources::RegisterTemplate(
        LanguageSetterPanel::TemplatePath, Engine::Template([](Engine::Transform* parent) {
            GameObject* root = GameObject::Create("LanguageSetterPanel", parent);
            auto* text = GameObject::Create("Title", root->transform())->AddComponent<Engine::UI::Text>();
            text->SetColor(Engine::Color(0.2f, 0.4f, 0.6f, 1));
            auto* panel = root->AddComponent<LanguageSetterPanel>();
            panel->titleText = text;
            panel->titlePresets = {"one", "two", "three"};
            panel->titleDuration = 2;
            panel->titleTransition = 0.25f;
            return root;
        }));
    // Steps of 0.05 seconds land on each time below: 2.25 is reached after 45 frames.
    host.SetStep(0.05);
    LanguageSetterPanel::Launch({});
    // The title can be found before any step because Launch builds the overlay at once.
    auto* text = GameObject::Find("LanguageSetterPanel/Title")->GetComponent<Engine::UI::Text>();
    struct Case {
        float time;
        const char* title;
        float alpha;
    };
    // These are the figures of the TitleAt test, now read from the text. The times have to rise,
    // because waiting for a time already passed returns at once with the state of a later moment.
    const Case cases[] = {
        {2.25f, "two", 0.5f}, {2.6f, "two", 1}, {3.8f, "two", 0.4f}, {4.1f, "three", 0.2f}, {6.1f, "one", 0.2f}};
    for (const Case& c : cases) {
        // The small allowance absorbs rounding in the summed timer. Without it the wait could run
        // one frame over, and 0.05 seconds of a 0.5 second fade shifts alpha by 0.1, far beyond
        // the tolerance of 0.01.
        ASSERT_TRUE(StepUntil([&] { return LanguageSetterPanel::Instance()->Timer() >= c.time - 1e-3f; }));
        EXPECT_EQ(text->text(), c.title) << c.time;
        EXPECT_NEAR(text->color().a, c.alpha, 0.01f) << c.time;
        // Only the opacity changes.
        EXPECT_FLOAT_EQ(text->color().b, 0.6f);
    }
}
