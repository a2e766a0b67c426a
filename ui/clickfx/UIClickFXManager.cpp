/*
 * Turns new touches into pooled click effects placed in one rectangle. Waking builds the pool and
 * copies the player's setting into a shared switch. Each frame then checks the switch, the primary
 * pointer and the active scene before it walks the touches and plays an effect for those that have
 * just begun. The switch lives outside the instance, so the static accessors need no manager
 * object.
 */
#include "ui/clickfx/UIClickFXManager.h"

#include "engine/core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransformUtility.h"
#include "services/global/GlobalSettings.h"
#include "services/global/SceneDatabase.h"

namespace ORVANE::GameUI::Global::ClickFX {
namespace {

struct ClickFXState {
    bool isEnable = false;
};

ClickFXState& State() {
    static ClickFXState& state =
        Engine::StaticReset::MakeState<ClickFXState>("ORVANE::GameUI::Global::ClickFX::UIClickFXManager");
    return state;
}

} // namespace

bool UIClickFXManager::IsEnable() {
    return State().isEnable;
}

void UIClickFXManager::SetIsEnable(bool value) {
    State().isEnable = value;
}

void UIClickFXManager::OnAwake() {
    // A pool that is already there is kept, so waking again does not put a second set of effects
    // into the rectangle.
    if (ClickFXPool == nullptr) {
        ClickFXPool = std::make_unique<Utils::Pool::ObjectPoolArray<UIClickFXControl>>(clickFXTemplate, kPoolLength,
                                                                                       clickFXTransform.get());
    }
    SetIsEnable(ORVANE::Global::GlobalSettings::CurrentSettings().UsingUIClickFX());
}

void UIClickFXManager::Update() {
    // The primary pointer: the left mouse button, which the platform also presses for the first finger of a
    // gesture. A finger that joins one already down does not press it.
    if (!IsEnable() || !Engine::Input::GetMouseButtonDown(0) || ClickFXPool == nullptr || !clickFXTransform) {
        return;
    }
    const std::string scene = Engine::SceneManager::GetActiveScene().name();
    if (scene == ORVANE::Global::SceneDatabase::Splash.Name || scene == ORVANE::Global::SceneDatabase::Gameplay.Name) {
        return;
    }
    // One press can bring several touches: when two fingers land in the same frame, both are in
    // Began and both get an effect, although only the first pressed the pointer. Fingers held from
    // earlier frames are passed over.
    for (const Engine::Touch& touch : Engine::Input::touches()) {
        if (touch.phase != Engine::TouchPhase::Began) {
            continue;
        }
        Engine::Vector2 local;
        Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(clickFXTransform.get(), touch.position,
                                                                             local);
        UIClickFXControl* effect = ClickFXPool->PrepareObject();
        if (effect == nullptr) {
            continue;
        }
        effect->SetLocalPosition({local.x, local.y, 0.0f});
        effect->Play();
    }
}

} // namespace ORVANE::GameUI::Global::ClickFX
