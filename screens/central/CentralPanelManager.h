#pragma once

#include <functional>
#include <vector>

#include "services/global/SceneName.h"

namespace ORVANE::GameUI::Central {

// The hub's panel switcher, as far as scene changes need it: every request of a hub panel that a scene change makes
// arrives here. For now the requests are recorded, in order, for the hub's panels to take up.
class CentralPanelManager {
public:
    struct PanelRequest {
        ORVANE::Global::SceneName sceneName;
        // The request came from another scene (the hub opens the panel once it has loaded).
        bool fromOtherScene = false;
    };

    static void SetActivePanel(const ORVANE::Global::SceneName& sceneName, bool fromOtherScene);

    // Every request so far, oldest first.
    static const std::vector<PanelRequest>& Requests();
    // Called with each request as it arrives (tools watch the panel switches); replaces the earlier one.
    static void SetListener(std::function<void(const PanelRequest&)> listener);
};

} // namespace ORVANE::GameUI::Central
