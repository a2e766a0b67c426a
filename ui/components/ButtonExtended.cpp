#include "ui/components/ButtonExtended.h"

#include "engine/core/StaticReset.h"
#include "engine/time/Time.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

// The lock is the number of the frame whose click went through, so it lapses in the next frame even when the
// buttons that took it are gone (a click that changes the scene).
struct LockState {
    int lockedFrame = -1;
};

LockState& State() {
    static LockState& state = Engine::StaticReset::MakeState<LockState>("ORVANE::GameUI::ButtonExtended");
    return state;
}

} // namespace

bool ButtonExtended::IsFrameLocking() {
    return State().lockedFrame == Engine::Time::frameCount();
}

void ButtonExtended::OnPointerClick(Engine::UI::PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable() || IsFrameLocking()) {
        return;
    }
    State().lockedFrame = Engine::Time::frameCount();
    onClick().Invoke();
}

} // namespace ORVANE::GameUI::Global::Components
