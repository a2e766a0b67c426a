/*
 * Runs the game's real start-up in the headless engine and checks what it leaves behind.
 * BuildPersistentRoot loads the first scene, whose root carries the game manager; the tests then
 * look at the services, the stored preferences, the object tree and the captured log. Preferences
 * and device set-up must be in place before that call, since start-up reads them while the scene
 * comes up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/levels/CharacterConfigData.h"
#include "data/levels/CharacterConfigObject.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/device/Haptics.h"
#include "engine/host/Engine.h"
#include "engine/host/PlatformEvents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "online/OrvNetwork.h"
#include "online/testing/RecordingNetwork.h"
#include "services/global/CharacterSystem.h"
#include "services/global/GameManager.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/OrvPrefs.h"
#include "services/global/testing/GameFixture.h"
#include "services/language/LanguageManager.h"
#include "services/utils/singleton/EmptyBehaviourSingleton.h"
#include "services/utils/tools/ShaderWarmup.h"
#include "ui/managers/UserAvatarManager.h"

using Engine::GameObject;
using ORVANE::Global::CharacterSystem;
using ORVANE::Global::GameManager;
using ORVANE::Global::OrvPrefs;
using ORVANE::Language::LanguageManager;
using ORVANE::Language::LanguageType;
using ORVANE::Network::OrvNetwork;
using ORVANE::Network::Testing::RecordingNetwork;

namespace {

class GameManagerStartUpTest : public ORVANE::Global::Testing::GameFixture {
protected:
    // Uses the game's own content instead of the small sample sets, so expectations here are lower
    // bounds or relations between values where the content may grow.
    void SetUp() override { Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT); }

    // Counts only lines equal to the whole message, so a longer line that merely contains the text
    // is not included.
    int Count(Engine::LogType type, const std::string& message) const {
        int count = 0;
        for (const std::string& line : log.Messages(type)) {
            count += line == message ? 1 : 0;
        }
        return count;
    }
};

} // namespace

TEST_F(GameManagerStartUpTest, AFreshStoreGetsEveryServiceUpAndStoresTheLanguageAndCharacter) {
    // Must precede start-up, which turns haptics on only if it finds a device that supports them.
    // The next test leaves this out and sees them disabled.
    Engine::Haptics::UseRecorder();
    GameObject* root = BuildPersistentRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->executionOrder(), GameManager::kExecutionOrder);
    EXPECT_TRUE(OrvPrefs::IsInited());
    EXPECT_TRUE(ORVANE::Global::GlobalNumericalSystem::IsInited());
    EXPECT_TRUE(LanguageManager::IsLoaded());
    // The default of -1 differs from the expected 0, so this passes only if start-up really wrote
    // the key.
    EXPECT_EQ(OrvPrefs::GetInt("Lang_Type", -1), 0);
    EXPECT_TRUE(CharacterSystem::IsInited());
    EXPECT_FALSE(CharacterSystem::CurrentCharacterId().empty());
    EXPECT_EQ(OrvPrefs::GetString(CharacterSystem::PrefsKey, ""), CharacterSystem::CurrentCharacterId());
    EXPECT_TRUE(Engine::Haptics::isEnabled());
    EXPECT_GT(ORVANE::GameUI::Global::Managers::UserAvatarManager::AvatarDict().count("N001"), 0u);
    // Comparing with an empty list instead of checking a count makes a failure print the messages
    // themselves.
    EXPECT_EQ(log.Messages(Engine::LogType::Error), std::vector<std::string>{});
    // The root holds the marker, the game manager and the shader warm-up of every shader.
    EXPECT_NE(root->GetComponent<ORVANE::Utils::Singleton::EmptyBehaviourSingleton>(), nullptr);
    auto* warmup =
        GameObject::Find("EmptyBehaviourSingleton/ShaderWarmup")->GetComponent<ORVANE::Utils::Tools::ShaderWarmup>();
    ASSERT_NE(warmup, nullptr);
    EXPECT_GE(warmup->shaders.size(), 6u);
    EXPECT_NE(GameObject::Find("Main Camera"), nullptr);
}

TEST_F(GameManagerStartUpTest, AStoredLanguageAndCharacterAreKept) {
    OrvPrefs::SetInt("Lang_Type", static_cast<int>(LanguageType::Japanese));
    const auto characters =
        Engine::Resources::LoadAll<ORVANE::Data::DataAssets::CharacterConfigObject>("Characters/[ INFO ]");
    // With a single character the stored one would be selected anyway and the test would show
    // nothing.
    ASSERT_GE(characters.size(), 2u);
    const std::string last = characters.back()->CurrentData()->charIdentifier;
    OrvPrefs::SetString(CharacterSystem::PrefsKey, last);
    BuildPersistentRoot();
    EXPECT_EQ(LanguageManager::UsingLanguage(), LanguageType::Japanese);
    EXPECT_EQ(CharacterSystem::CurrentCharacterId(), last);
    // Without a device that supports them, haptics stay off.
    EXPECT_FALSE(Engine::Haptics::isEnabled());
}

TEST_F(GameManagerStartUpTest, LoadingTheFirstSceneTwiceKeepsOneRootAndOneStartUp) {
    BuildPersistentRoot();
    GameManager* first = GameManager::Instance();
    // A change start-up would undo if it ran again.
    LanguageManager::SetUsingLanguage(LanguageType::Korean);
    // Loads the scene a second time, bringing another copy of the root. The further Step leaves a
    // frame for the removal of the copy before anything is counted.
    BuildPersistentRoot();
    Step();
    // Pointer equality shows that the first manager survived, rather than being replaced by an
    // equal one from the second load.
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(LanguageManager::UsingLanguage(), LanguageType::Korean);
    EXPECT_EQ(Count(Engine::LogType::Log, "Warming-up Shaders..."), 1);
    int roots = 0;
    for (GameObject* object :
         Engine::SceneManager::GetSceneByName(ORVANE::Global::SceneDatabase::Splash.Name).GetRootGameObjects()) {
        roots += object->name() == "EmptyBehaviourSingleton" ? 1 : 0;
    }
    EXPECT_EQ(roots, 0); // the root lives in the persistent scene, once
    // GameManager, HitSoundManager, ShaderWarmup and the shared UI.
    EXPECT_EQ(GameObject::Find("EmptyBehaviourSingleton")->transform()->childCount(), 4);
    EXPECT_NE(GameObject::Find("EmptyBehaviourSingleton")->transform()->Find("HitSoundManager"), nullptr);
}

TEST_F(GameManagerStartUpTest, ADuplicateManagerRemovesItselfWithoutAStartUp) {
    BuildPersistentRoot();
    // Taken as a baseline because start-up may already have logged this line; only a rise after
    // the second manager is added would mean that it ran start-up too.
    const int before = Count(Engine::LogType::Log, "TolAudio created.");
    GameObject* extra = GameObject::Create("GameManager");
    extra->AddComponent<GameManager>();
    Step();
    // Only the component goes away. The object that held it still exists after the frame, which is
    // why it can be queried here.
    EXPECT_EQ(extra->GetComponent<GameManager>(), nullptr);
    EXPECT_EQ(Count(Engine::LogType::Log, "TolAudio created."), before);
}

TEST_F(GameManagerStartUpTest, FocusPauseAndQuitReachTheCurrentBackend) {
    BuildPersistentRoot();
    // Without a backend nothing is called (and nothing fails).
    Engine::PlatformEvents::PostFocus(false);
    // Delivers the posted event while no backend is set. Without this Step it would still be
    // queued and would reach the recorder below as an extra "Stop".
    Step();
    RecordingNetwork network;
    OrvNetwork::SetCurrentNetwork(&network);
    Engine::PlatformEvents::PostFocus(false);
    Engine::PlatformEvents::PostFocus(true);
    Engine::PlatformEvents::PostPause(true);
    Engine::PlatformEvents::PostPause(false);
    Step();
    // Losing focus and pausing both give "Stop", regaining focus and resuming both give "Start",
    // in the order posted.
    EXPECT_EQ(network.calls, (std::vector<std::string>{"Stop", "Start", "Stop", "Start"}));
    // Shut down inside the test because the recorder is a local registered by address: the final
    // "Stop" has to arrive while it is alive. It is the fifth call after the four above.
    Engine::Shutdown();
    EXPECT_EQ(network.calls.back(), "Stop");
    EXPECT_EQ(network.calls.size(), 5u);
    EXPECT_EQ(log.Messages(Engine::LogType::Error), std::vector<std::string>{});
}
