/*
 * Sets up the opening scene and the objects that outlive it. Register only stores the templates
 * and a scene builder; the builder runs later, when the splash scene loads, and calls
 * BuildPersistentRoot if no EmptyBehaviourSingleton exists yet. BuildPersistentRoot then hangs the
 * managers, the shader warm-up and the shared UI below one root object.
 */
#include "services/global/FirstScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/managers/HitSoundManager.h"
#include "online/tools/SyncGameSavePanel.h"
#include "services/global/GameManager.h"
#include "services/global/SceneDatabase.h"
#include "services/language/LanguageSetterPanel.h"
#include "services/utils/singleton/EmptyBehaviourSingleton.h"
#include "services/utils/tools/ShaderWarmup.h"
#include "ui/GlobalUI.h"

namespace ORVANE::Global {

using Utils::Singleton::EmptyBehaviourSingleton;

void FirstScene::Register() {
    // The splash screen opens the language chooser on the first run.
    Language::LanguageSetterPanel::RegisterTemplate();
    GameUI::Global::GlobalUI::RegisterTemplate();
    // The hourglass overlay of uploads and gift requests.
    Network::Tools::SyncGameSavePanel::RegisterTemplate();
    Engine::SceneManager::Register(SceneDatabase::Splash.Name, [] {
        // The camera is outside the check because it is not part of the persistent root; each load
        // of the scene makes its own.
        Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
        if (EmptyBehaviourSingleton::Instance() == nullptr) {
            BuildPersistentRoot();
        }
    });
}

Engine::GameObject* FirstScene::BuildPersistentRoot() {
    Engine::GameObject* root = Engine::GameObject::Create("EmptyBehaviourSingleton");
    // The check in the scene builder looks for this component, so without it every load would
    // build another root.
    root->AddComponent<EmptyBehaviourSingleton>();
    Engine::GameObject::Create("GameManager", root->transform())->AddComponent<GameManager>();
    Gameplay::Managers::HitSoundManager::Create(root->transform());
    auto* warmup =
        Engine::GameObject::Create("ShaderWarmup", root->transform())->AddComponent<Utils::Tools::ShaderWarmup>();
    warmup->shaders = Engine::Resources::LoadAll<Engine::Shader>("Shaders");
    // The screens' shared UI: the scene changer and its covers, the popup and the UI sounds.
    GameUI::Global::GlobalUI::RegisterTemplate();
    // Needs the template registered just above, which spares this method from relying on an
    // earlier Register.
    Engine::Instantiate(Engine::Resources::LoadTemplate(GameUI::Global::GlobalUI::kTemplatePath), root->transform());
    return root;
}

} // namespace ORVANE::Global
