/*
 * Records hub panel requests in one shared list and passes each to an optional listener. Nothing
 * here removes a request after delivery, so Requests shows the whole history, including entries
 * made before a listener was set.
 */
#include "screens/central/CentralPanelManager.h"

#include "engine/core/StaticReset.h"

namespace ORVANE::GameUI::Central {
namespace {

struct PanelState {
    std::vector<CentralPanelManager::PanelRequest> requests;
    std::function<void(const CentralPanelManager::PanelRequest&)> listener;
};

PanelState& State() {
    static PanelState& state =
        Engine::StaticReset::MakeState<PanelState>("ORVANE::GameUI::Central::CentralPanelManager");
    return state;
}

} // namespace

void CentralPanelManager::SetActivePanel(const ORVANE::Global::SceneName& sceneName, bool fromOtherScene) {
    PanelState& state = State();
    state.requests.push_back({sceneName, fromOtherScene});
    // The entry is stored before the listener runs, so a listener that reads Requests already
    // finds it last.
    if (state.listener) {
        state.listener(state.requests.back());
    }
}

const std::vector<CentralPanelManager::PanelRequest>& CentralPanelManager::Requests() {
    return State().requests;
}

void CentralPanelManager::SetListener(std::function<void(const PanelRequest&)> listener) {
    State().listener = std::move(listener);
}

} // namespace ORVANE::GameUI::Central
