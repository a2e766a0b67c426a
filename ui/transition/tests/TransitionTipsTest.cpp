/*
 * Checks how TransitionTips picks title and body pairs from per-language text, and how it copes
 * when a language has no usable text. The fixture builds a small scene with two labels and hands
 * them to the component, and each test then calls Refresh and reads the labels back. Language is
 * set through static calls on LanguageManager, so SetUp puts it back to English before the scene
 * loads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "services/language/LanguageManager.h"
#include "ui/transition/TransitionTips.h"

using ORVANE::GameUI::Global::Transition::TransitionTips;
using ORVANE::Language::LanguageManager;
using ORVANE::Language::LanguageType;

namespace {

class TransitionTipsTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
        // A fixed seed keeps the draw order the same from run to run.
        Engine::Random::InitState(5);
        LanguageManager::SetUsingLanguage(LanguageType::English);
        LoadScene("Tips", [this] {
            Engine::GameObject* canvas = Engine::UI::UINode::Canvas("Canvas").Build(nullptr);
            Engine::UI::UINode::Empty("Tips")
                .Add(Engine::UI::UINode::Label("Title", ""), Engine::UI::UINode::Label("Body", ""))
                .Attach<TransitionTips>([this](TransitionTips* made) {
                    tips = made;
                    // Find goes by path, so both labels must already be in the scene under Tips
                    // when this callback runs.
                    made->titleText = Engine::GameObject::Find("Tips/Title")->GetComponent<Engine::UI::Text>();
                    made->bodyText = Engine::GameObject::Find("Tips/Body")->GetComponent<Engine::UI::Text>();
                })
                .Build(canvas->transform());
        });
    }
    std::string Title() const { return tips->titleText->text(); }
    std::string Body() const { return tips->bodyText->text(); }

    TransitionTips* tips = nullptr;
};

} // namespace

TEST_F(TransitionTipsTest, FiveLinesMakeTwoTipsAndACycleShowsEachOnce) {
    // Five lines give two title and body pairs; the fifth has no partner and must never appear as
    // a title.
    EXPECT_EQ(tips->lines.size(), 5u);
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<std::string> shown;
        for (int i = 0; i < 2; ++i) {
            tips->Refresh();
            shown.insert(Title());
            EXPECT_NE(Title(), "Orphan");
            if (Title() == "Title A") {
                EXPECT_EQ(Body(), "Body A\nsecond line");
            }
        }
        // Two refreshes must yield two different titles; a repeat within a cycle would leave only
        // one entry in the set.
        EXPECT_EQ(shown, (std::set<std::string>{"Title A", "Title B"})) << cycle;
    }
}

TEST_F(TransitionTipsTest, ALanguageChangeReadsThatLanguagesFile) {
    tips->Refresh();
    LanguageManager::SetUsingLanguage(LanguageType::SimChinese);
    tips->Refresh();
    EXPECT_EQ(tips->lines.size(), 6u);
    EXPECT_TRUE(Title().starts_with("标题"));
}

TEST_F(TransitionTipsTest, AMissingOrShortFileLeavesTheTipsEmptyWithOneWarningPerLanguage) {
    for (LanguageType language : {LanguageType::Japanese, LanguageType::Korean}) {
        log.Clear();
        LanguageManager::SetUsingLanguage(language);
        tips->Refresh();
        tips->Refresh();
        EXPECT_EQ(Title(), "");
        EXPECT_EQ(Body(), "");
        // The second Refresh must stay silent, so the count is one and not two.
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
    }
    LanguageManager::SetUsingLanguage(LanguageType::English);
    tips->Refresh();
    LanguageManager::SetUsingLanguage(LanguageType::Korean);
    // Clearing after the switch counts only what Refresh logs; Korean already warned in the loop,
    // and a detour through English must not make it warn again.
    log.Clear();
    tips->Refresh();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}
