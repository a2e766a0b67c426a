#pragma once

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineFixture.h"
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
        return Engine::GameObject::Find("EmptyBehaviourSingleton");
    }
};

} // namespace ORVANE::Global::Testing
