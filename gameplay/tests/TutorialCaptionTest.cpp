/*
 * Tests how tutorial captions are parsed, which levels keep the caption box, and when captions
 * appear and fade. Each test that needs a box chooses the level and language and provides the
 * caption file first, then builds the box, whose manager reads them. Time comes in two ways:
 * manager->Step(t) gives the manager a song time, while the fixture's Step runs engine frames,
 * which move the fades on. A timing check therefore often needs both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/TutorialManager.h"
#include "services/language/LanguageManager.h"

namespace {

namespace fs = std::filesystem;
using Engine::UI::UINode;
using ORVANE::Gameplay::Managers::LevelManager;
using ORVANE::Gameplay::Managers::TutorialManager;
using ORVANE::Language::LanguageManager;
using ORVANE::Language::LanguageType;

class TutorialCaptionTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("orvane-tutorial-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        // The folder itself is not made here; WriteCaptions creates it together with the language
        // folder when a test needs one.
        Engine::Resources::SetRoot(_root.string());
        // Preferences stay in memory, so choosing a language in a test does not touch stored
        // settings.
        Engine::PlayerPrefs::UseMemory();
        // The box only stays for tutorial levels, so the tests start with one and need not choose
        // it themselves.
        PlayLevel("Tutorial");
    }
    void TearDown() override { fs::remove_all(_root); }

    static void PlayLevel(const std::string& identifier) {
        auto level = std::make_shared<ORVANE::Data::LevelData>();
        level->identifier = identifier;
        LevelManager::SetLevelData(level);
    }

    // A caption file for the current language.
    void WriteCaptions(const std::string& text) {
        // The file is named after the language in use at this moment, so a test has to choose its
        // language before writing.
        const fs::path file =
            _root / "Languages/Tutorial" / (LanguageManager::Abbr(LanguageManager::UsingLanguage()) + ".txt");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // The caption box built in an overlay canvas, as the game scene has it.
    TutorialManager* BuildBox() {
        UINode::Canvas("Overlay").Add(TutorialManager::CaptionBox()).Build(nullptr);
        return TutorialManager::Instance();
    }

    static float Alpha(TutorialManager* manager) { return manager->target->alpha(); }

    fs::path _root;
};

// Entries have the form text:start:end and are separated by semicolons. Blank entries are dropped,
// but a malformed one keeps its place as an empty optional, so the positions of the others do not
// shift. Text is trimmed and fields after the third are ignored.
TEST_F(TutorialCaptionTest, CaptionFilesAreReadEntryByEntry) {
    struct Case {
        const char* text;
        std::vector<std::optional<std::string>> entries; // the texts, empty for a malformed entry
    } cases[] = {
        {"Tap here:1.5:3", {"Tap here"}},
        {" ; ;\n ;\t", {}},
        {"  Swipe : 2 : 4 ;\nHold:5:6;", {"Swipe", "Hold"}},
        {"Bad:soon:3;Good:1:2", {std::nullopt, "Good"}},
        {"Short:1;Good:1:2", {std::nullopt, "Good"}},
        {"Note:1:2:and more", {"Note"}},
        {"Time: 1.5:2:3", {"Time"}}, // the text ends at the first colon
    };
    for (const Case& c : cases) {
        const auto entries = TutorialManager::ParseTutorials(c.text);
        ASSERT_EQ(entries.size(), c.entries.size()) << c.text;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Both sides have to agree on being set before either is dereferenced below.
            ASSERT_EQ(entries[i].has_value(), c.entries[i].has_value()) << c.text << " #" << i;
            if (entries[i]) {
                EXPECT_EQ(entries[i]->text, *c.entries[i]) << c.text;
            }
        }
    }
    const auto tap = TutorialManager::ParseTutorials("Tap here:1.5:3");
    // The times are widened by 0.15 s at both ends: 1.5 - 0.15 = 1.35 and 3 + 0.15 = 3.15.
    EXPECT_FLOAT_EQ(tap[0]->start, 1.35f);
    EXPECT_FLOAT_EQ(tap[0]->end, 3.15f);
}

// The rule is a case-sensitive prefix: "TutorialAdvanced" counts, while "tutorial", "MyTutorial"
// and the empty name do not.
TEST_F(TutorialCaptionTest, OnlyLevelsNamedTutorialKeepTheBox) {
    struct Case {
        const char* identifier;
        bool tutorial;
    } cases[] = {{"Tutorial", true},  {"Tutorial_2", true},  {"TutorialAdvanced", true},
                 {"tutorial", false}, {"MyTutorial", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(TutorialManager::IsTutorialLevel(c.identifier), c.tutorial) << c.identifier;
        PlayLevel(c.identifier);
        Engine::GameObject* overlay = UINode::Canvas("Overlay").Add(TutorialManager::CaptionBox()).Build(nullptr);
        // One frame has to pass before the checks, by which time a box on any other level has
        // removed itself.
        Step();
        EXPECT_EQ(overlay->transform()->Find("TutorialManager") != nullptr, c.tutorial) << c.identifier;
        EXPECT_EQ(TutorialManager::Instance() != nullptr, c.tutorial) << c.identifier;
        // Destroyed at once, so the next case does not find this overlay or its manager.
        Engine::DestroyImmediate(overlay);
    }
}

TEST_F(TutorialCaptionTest, ACaptionShowsAfterItsLeadAndFadesAfterItsEnd) {
    WriteCaptions("Tap here:1.5:3");
    TutorialManager* manager = BuildBox();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->tutorials.size(), 1u);
    EXPECT_EQ(Alpha(manager), 1.0f);
    // The caption starts at 1.5 - 0.15 = 1.35 s, so 1.34 is just too early and 1.36 just late
    // enough. An index of -1 means that no caption has been shown yet.
    manager->Step(1.34f);
    EXPECT_EQ(manager->index, -1);
    EXPECT_EQ(manager->tutorial->text(), "");
    manager->Step(1.36f);
    EXPECT_EQ(manager->index, 0);
    EXPECT_EQ(manager->tutorial->text(), "Tap here");
    // Twelve frames are enough for a fade to finish, as the last block shows, so a fade started by
    // mistake would be visible in the alpha.
    Step(12);
    // The end is 3 + 0.15 = 3.15 s: at 3.14 the box is still opaque, and at 3.16 the fade-out
    // begins.
    manager->Step(3.14f);
    Step(12);
    EXPECT_EQ(Alpha(manager), 1.0f);
    manager->Step(3.16f);
    Step(12);
    EXPECT_EQ(Alpha(manager), 0.0f);
    // Fading out does not move the index, which stays on the last caption shown.
    EXPECT_EQ(manager->index, 0);
}

TEST_F(TutorialCaptionTest, CaptionsStartedTogetherShowOnePerFrameWithoutFadingOut) {
    WriteCaptions("One:1:1.2;Bad:x:2;Two:1.1:5");
    TutorialManager* manager = BuildBox();
    ASSERT_NE(manager, nullptr);
    // At 2 s both valid captions have started and "One" is past its end at 1.35 s, yet it still
    // gets its turn first.
    manager->Step(2.0f);
    EXPECT_EQ(manager->tutorial->text(), "One");
    Step();
    manager->Step(2.02f);
    EXPECT_EQ(manager->tutorial->text(), "Two");
    // The malformed entry takes up index 1, so "Two" has index 2.
    EXPECT_EQ(manager->index, 2);
    Step(12);
    EXPECT_EQ(Alpha(manager), 1.0f); // "One" had ended, but "Two" came before any fade-out
    // The times run from 2.04 to 4.54 s, all before the end of "Two" at 5.15 s.
    for (float t = 2.04f; t < 5.0f; t += 0.5f) {
        manager->Step(t);
        EXPECT_EQ(manager->tutorial->text(), "Two"); // the malformed entry is never shown
    }
}

TEST_F(TutorialCaptionTest, TheContentsCaptionsFollowTheTutorialInEveryLanguage) {
    // Replaces the temporary root with the bundled content, whose real caption files are checked
    // here.
    Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
    std::set<std::string> firstTexts;
    for (const LanguageType language : LanguageManager::AllLanguages()) {
        // The language has to be set before the box is built, because it decides which file is
        // read.
        LanguageManager::SetUsingLanguage(language);
        TutorialManager* manager = BuildBox();
        ASSERT_NE(manager, nullptr);
        const auto& captions = manager->tutorials;
        ASSERT_EQ(captions.size(), 8u) << LanguageManager::Abbr(language);
        // Starts below any caption time, so the same comparison serves the first caption and then
        // demands strictly rising starts.
        float last = -1;
        for (const auto& caption : captions) {
            ASSERT_TRUE(caption.has_value()) << LanguageManager::Abbr(language);
            EXPECT_FALSE(caption->text.empty());
            EXPECT_GT(caption->start, last);
            EXPECT_GT(caption->end, caption->start);
            last = caption->start;
        }
        // The tutorial song lasts 30 bars at 100 beats a minute: 72 s.
        EXPECT_LT(captions.back()->end, 72.0f);
        // The first notes come at 4.8 s: the tap caption is up by then.
        for (float t = 0; t <= 4.8f; t += 1.0f / 60) {
            manager->Step(t);
        }
        // The second caption has index 1, so both the welcome and the tap caption have been
        // reached by 4.8 s.
        EXPECT_EQ(manager->index, 1);
        firstTexts.insert(captions[0]->text);
        // The box of this language has to go before the next is built, or two managers would exist
        // at once.
        Engine::DestroyImmediate(Engine::GameObject::Find("Overlay"));
        Step();
    }
    // The set drops equal texts, so a language that merely repeated another's first caption would
    // lower the count.
    EXPECT_EQ(firstTexts.size(), 5u);
}

} // namespace
