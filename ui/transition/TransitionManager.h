#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"
#include "services/global/SceneName.h"
#include "services/utils/singleton/ComponentSingleton.h"
#include "ui/GlobalUIValues.h"
#include "ui/transition/TransitionType.h"

namespace Engine {
class AsyncOperation;
class Sprite;
} // namespace Engine
namespace Engine::UI {
class Animator;
class CanvasGroup;
class Image;
class RawImage;
} // namespace Engine::UI
namespace ORVANE::GameUI::Global::Components {
class AutoAnchorScale;
}

namespace ORVANE::GameUI::Global::Transition {

class TransitionGameplay;
class TransitionTips;

// Every change of scene: DoScene decides whether a scene must be loaded at all (the hub's panels share one scene and
// only switch panels) and, if so, covers the screen while the scene loads with its activation held back: a loading
// picture with a tip, the level card while the level is prepared, or a fade through black or white. Lives on the
// persistent root, so it survives every load.
//
// No cover is ever left up: a transition that fails (an exception, a failed level preparation, a scene that is not
// there) logs why, takes its cover down as its end does and makes the active scene the current one again. A request
// made while a transition runs waits (the latest wins) and starts once the running one has hidden its cover, unless
// its scene is the active one by then. Main thread.
class TransitionManager : public Utils::Singleton::ComponentSingleton<TransitionManager> {
public:
    // The level preparation the gameplay transition awaits while its card covers the screen.
    using Preparation = std::function<Engine::Task<>()>;

    // Set on the scene object.
    Engine::Ref<Engine::UI::CanvasGroup> loadingGroup;
    Engine::Ref<Engine::UI::Animator> loadingAnim;
    Engine::Ref<Engine::UI::Image> loadingBackGround;
    Engine::Ref<Components::AutoAnchorScale> loadingBackGroundScaler;
    std::vector<std::shared_ptr<Engine::Sprite>> loadingBackGroundTex;
    float loadingTimeIn = GlobalUIValues::loadingTimeIn;
    float loadingDuration = GlobalUIValues::loadingDuration;
    float loadingTimeOut = GlobalUIValues::loadingTimeOut;
    Engine::Ref<TransitionTips> loadingTips;
    Engine::Ref<Engine::UI::CanvasGroup> gameplayGroup;
    Engine::Ref<TransitionGameplay> gameplayCtrl;
    Engine::Ref<Engine::UI::Animator> gameplayAnim;
    Engine::Ref<Engine::UI::CanvasGroup> colorGroup;
    Engine::Ref<Engine::UI::RawImage> colorImage;

    // Starts the change and returns at once.
    static void DoScene(const ORVANE::Global::SceneName& sceneName, TransitionType type);

    // The scene most recently requested (the splash scene at first).
    static const ORVANE::Global::SceneName& CurrentSceneName();
    // A loading transition has run in this process.
    static bool FirstLoadingEnded();
    // Replaces the level preparation (LevelManager::PrepareBeforeGame with no clip override); tests give a stand-in,
    // and an empty function brings the level manager's back.
    static void SetPreparation(Preparation preparation);

    // A transition is running (its cover may still be going down).
    bool isTransitioning() const { return _running; }

    Engine::Task<> Loading();
    Engine::Task<> Gameplay();
    Engine::Task<> Color(Engine::Color color);
    Engine::Task<> GotoScene(float duration);

protected:
    void OnAwake() override;

private:
    struct Request {
        ORVANE::Global::SceneName sceneName;
        TransitionType type;
    };

    void Begin(TransitionType type);
    static Engine::Task<> Run(Engine::Ref<TransitionManager> self, TransitionType type);
    // Starts the load of the requested scene with its activation held back; a scene that is not there throws.
    std::shared_ptr<Engine::AsyncOperation> StartLoad();
    // Hides every cover, lets a held load go and makes the active scene the requested one again.
    void Recover();
    bool AnyCoverShown() const;

    bool _running = false;
    std::optional<Request> _pending;
    std::shared_ptr<Engine::AsyncOperation> _operation;
};

} // namespace ORVANE::GameUI::Global::Transition
