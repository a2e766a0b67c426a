#pragma once

#include "services/utils/singleton/ComponentSingleton.h"

namespace ORVANE::Gameplay::Managers {

// The play state of the game scene: not started, playing, paused. The judgement and the tempo pulse run only while
// IsPlaying is true.
class StateManager : public Utils::Singleton::ComponentSingleton<StateManager> {
public:
    static constexpr float WaitTimeDuration = 3.0f;

    // A live state manager exists, play has started and is not paused.
    static bool IsPlaying();

    bool IsStart() const { return _isStart; }
    bool IsPaused() const { return _isPaused; }

    // Starts play: the song clock runs from -3 s.
    void StartGame();

protected:
    void OnAwake() override;

private:
    bool _isStart = false;
    bool _isPaused = true;
};

} // namespace ORVANE::Gameplay::Managers
