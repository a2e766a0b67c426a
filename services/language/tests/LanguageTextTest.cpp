/*
 * Tests the two components that put a translation or a picture of the current language on an
 * object. The fixture builds a temporary content folder with the bundled keyword files and a
 * single English picture, then selects English. Text is ready as soon as the object is set up, so
 * those tests check it directly. Pictures load in the background, so those tests step frames until
 * the result arrives, or long enough to show that none does.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "services/language/LanguageImage.h"
#include "services/language/LanguageManager.h"
#include "services/language/LanguageText.h"

using Engine::GameObject;
using Engine::UI::UINode;
using ORVANE::Language::LanguageImage;
using ORVANE::Language::LanguageManager;
using ORVANE::Language::LanguageText;
using ORVANE::Language::LanguageType;

namespace {

namespace fs = std::filesystem;

// The bundled keyword files, and one picture in English only.
class LanguageComponentTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("orvane-langcomp-" + std::to_string(::getpid()));
        // Leftovers of an earlier run with the same process id would make the copies below fail,
        // as they do not overwrite existing files.
        fs::remove_all(_root);
        fs::create_directories(_root / "Languages/Images/banner");
        fs::copy(fs::path(ORVANE_SOURCE_CONTENT) / "Languages/Keyword", _root / "Languages/Keyword");
        fs::copy_file(fs::path(ORVANE_SOURCE_CONTENT) / "Characters/lumen/Switch_On.png",
                      _root / "Languages/Images/banner/en.png");
        Engine::Resources::SetRoot(_root.string());
        // Tests that need another language change it themselves; the rest rely on English, the
        // only one with a picture.
        LanguageManager::SetUsingLanguage(LanguageType::English);
    }
    void TearDown() override { fs::remove_all(_root); }

    // Steps frames until the condition holds; loads run on worker threads, so real time passes between the frames.
    ::testing::AssertionResult StepUntilLoaded(const std::function<bool()>& condition) {
        // With 5 milliseconds of sleep per frame, a load gets at least five seconds before the
        // wait fails. The condition is tested before each step, so one that already holds costs no
        // frame.
        for (int frame = 0; frame < 1000; ++frame) {
            if (condition()) {
                return ::testing::AssertionSuccess();
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ::testing::AssertionFailure() << "not loaded within 1000 frames";
    }

    fs::path _root;
};

// The two empty classes share the fixture but give the text and picture tests separate suite
// names.
class LanguageTextTest : public LanguageComponentTest {};
class LanguageImageTest : public LanguageComponentTest {};

} // namespace

TEST_F(LanguageTextTest, ABoundLabelShowsTheTranslationOfItsKey) {
    LanguageManager::SetUsingLanguage(LanguageType::Korean);
    LoadScene("Screen", [] {
        // The label starts empty, so any text found later must come from the key.
        UINode::Canvas("Canvas")
            .Add(UINode::Label("Title", "").Configure(LanguageText::Bind("basic.error")))
            .Build(nullptr);
    });
    // Built outside a scene load too: the key is in place when the text is set up.
    UINode::Label("Late", "")
        .Configure(LanguageText::Bind("basic.tips"))
        .Build(GameObject::Find("Canvas")->transform());
    EXPECT_EQ(GameObject::Find("Canvas/Title")->GetComponent<Engine::UI::Text>()->text(), "오류");
    EXPECT_EQ(GameObject::Find("Canvas/Late")->GetComponent<Engine::UI::Text>()->text(), "알림");
}

TEST_F(LanguageTextTest, AddsItsTextAndRefusesASecondOne) {
    LoadScene("Screen", [] {
        GameObject* object = GameObject::Create("Caption");
        // Inside a scene's build function the key may be assigned after adding the component,
        // because set-up runs only once the function is done. Elsewhere Bind provides that delay.
        object->AddComponent<LanguageText>()->key = "basic.error";
        object->AddComponent<LanguageText>()->key = "basic.tips";
    });
    GameObject* object = GameObject::Find("Caption");
    ASSERT_NE(object->GetComponent<Engine::UI::Text>(), nullptr);
    // The text shows the first key: the refused component must not write its own translation over
    // it.
    EXPECT_EQ(object->GetComponent<Engine::UI::Text>()->text(), LanguageManager::Translate("basic.error"));
    EXPECT_EQ(log.Messages(Engine::LogType::Warning),
              std::vector<std::string>{"The object Caption already has a LanguageText; the second one is removed."});
    // The second component is removed with the frame, so the count is taken after a step.
    Step();
    EXPECT_EQ(object->GetComponents<LanguageText>().size(), 1u);
}

TEST_F(LanguageTextTest, PreviewKeySwitchesTheStoredLanguage) {
    LoadScene("Screen", [] { GameObject::Create("Caption")->AddComponent<LanguageText>()->key = "basic.error"; });
    // The fixture stored English, so finding Korean afterwards shows that a preview changes the
    // setting itself and not just this text.
    GameObject::Find("Caption")->GetComponent<LanguageText>()->PreviewKey(LanguageType::Korean);
    EXPECT_EQ(LanguageManager::UsingLanguage(), LanguageType::Korean);
    EXPECT_EQ(GameObject::Find("Caption")->GetComponent<Engine::UI::Text>()->text(), "오류");
    EXPECT_EQ(log.Messages(Engine::LogType::Log).back(), "오류");
}

TEST_F(LanguageImageTest, LoadsThePictureOfTheLanguageAndClearsAMissingOne) {
    LoadScene("Screen", [] {
        GameObject::Create("Banner")->AddComponent<LanguageImage>()->key = "banner";
        // This image starts with a picture, because only then can the test see that a key without
        // one clears it.
        GameObject::Create("Missing")->AddComponent<Engine::UI::Image>()->SetSprite(
            Engine::Resources::Load<Engine::Sprite>("Languages/Images/banner/en"));
        GameObject::Find("Missing")->AddComponent<LanguageImage>()->key = "nothing";
    });
    auto* banner = GameObject::Find("Banner")->GetComponent<Engine::UI::Image>();
    auto* missing = GameObject::Find("Missing")->GetComponent<Engine::UI::Image>();
    ASSERT_NE(banner, nullptr);
    // Both conditions are awaited together, as the two loads may finish in either order.
    ASSERT_TRUE(StepUntilLoaded([&] { return banner->sprite() != nullptr && missing->sprite() == nullptr; }));
}

TEST_F(LanguageImageTest, AnObjectGoneDuringTheLoadIsLeftAlone) {
    LoadScene("Screen", [] { GameObject::Create("Banner")->AddComponent<LanguageImage>()->key = "banner"; });
    // The object goes away while its picture is still loading, so the load finishes with no
    // component left to receive it.
    Engine::Destroy(GameObject::Find("Banner"));
    // A load of the same picture started after the component's finishes after it.
    Engine::Task<std::shared_ptr<Engine::Sprite>> probe = LanguageManager::GetImageInRes("banner");
    ASSERT_TRUE(StepUntilLoaded([&] { return probe.IsCompleted(); }));
    // Two more frames give the component's own load time to finish its follow-up work before the
    // logs are checked.
    Step(2);
    EXPECT_NE(probe.Result(), nullptr);
    EXPECT_EQ(GameObject::Find("Banner"), nullptr);
    EXPECT_EQ(log.Messages(Engine::LogType::Error), std::vector<std::string>{});
    EXPECT_EQ(log.Messages(Engine::LogType::Exception), std::vector<std::string>{});
}

TEST_F(LanguageImageTest, ADisabledOneLoadsNothing) {
    LoadScene("Screen", [] {
        auto* image = GameObject::Create("Banner")->AddComponent<LanguageImage>();
        image->key = "banner";
        // Disabled within the build function, the component is never active, so its load does not
        // start.
        image->SetEnabled(false);
    });
    Step(30);
    // The Image is still expected on the object; only its sprite stays empty.
    EXPECT_EQ(GameObject::Find("Banner")->GetComponent<Engine::UI::Image>()->sprite(), nullptr);
}
