#pragma once

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "gameplay/managers/HitSoundManager.h"
#include "services/global/FirstScene.h"
#include "services/global/SceneDatabase.h"

namespace ORVANE::Global::Testing {

// The base of screen tests: the headless engine fixture, plus the game's first scene with its persistent root, so
// that the app-wide services and managers are up as they are in the game before the screen under test is loaded.
class GameFixture : public Engine::Testing::EngineFixture {
protected:
    // Loads the first scene, "0SplashScene": the persistent root is built and start-up runs (once per process, so
    // once per test). Returns the root.
    Engine::GameObject* BuildPersistentRoot() {
        FirstScene::Register();
        Engine::SceneManager::LoadScene(SceneDatabase::Splash.Name);
        host.Step();
        // The root's hit sounds load on worker threads; like the splash screen, the test goes on once they are
        // made, so no load is in flight when it shuts the engine down.
        using Gameplay::Managers::HitSoundManager;
        for (int i = 0; i < 10000 && HitSoundManager::Instance() != nullptr && !HitSoundManager::IsLoaded(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host.Step();
        }
        return Engine::GameObject::Find("EmptyBehaviourSingleton");
    }
};

} // namespace ORVANE::Global::Testing
