#include "gameplay/managers/StateManager.h"

#include "gameplay/managers/ProgressManager.h"

namespace ORVANE::Gameplay::Managers {

bool StateManager::IsPlaying() {
    const StateManager* instance = Instance();
    return instance != nullptr && instance->_isStart && !instance->_isPaused;
}

void StateManager::OnAwake() {
    _isStart = false;
    _isPaused = true;
}

void StateManager::StartGame() {
    _isStart = true;
    _isPaused = false;
    ProgressManager::StartTiming(WaitTimeDuration);
}

} // namespace ORVANE::Gameplay::Managers
