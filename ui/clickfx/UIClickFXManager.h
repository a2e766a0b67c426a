#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "services/utils/pool/ObjectPoolArray.h"
#include "services/utils/singleton/ComponentSingleton.h"
#include "ui/clickfx/UIClickFXControl.h"

namespace Engine {
class RectTransform;
}

namespace ORVANE::GameUI::Global::ClickFX {

// The touch feedback of the menus, on the persistent UI: while enabled, every finger that touches the screen in a
// frame where the primary pointer went down gets an effect at its point, from a ring of ten. Off in the splash and
// game scenes. Main thread.
class UIClickFXManager : public Utils::Singleton::ComponentSingleton<UIClickFXManager> {
public:
    static constexpr int kPoolLength = 10;

    // Set on the scene object: the effect (its root carries a UIClickFXControl), and the full-screen rectangle the
    // effects are placed in.
    Engine::Template clickFXTemplate;
    Engine::Ref<Engine::RectTransform> clickFXTransform;
    std::unique_ptr<Utils::Pool::ObjectPoolArray<UIClickFXControl>> ClickFXPool;

    // Effects are shown; the settings page switches them (set at start-up from the settings).
    static bool IsEnable();
    static void SetIsEnable(bool value);

protected:
    void OnAwake() override;
    void Update() override;
};

} // namespace ORVANE::GameUI::Global::ClickFX
