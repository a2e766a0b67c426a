#pragma once

#include "services/utils/singleton/ComponentSingleton.h"

namespace ORVANE::Gameplay::Managers {

// The autoplay switch. It is off for good: every note waits for the player's touch.
class AutoplayManager : public Utils::Singleton::ComponentSingleton<AutoplayManager> {
public:
    static bool IsEnable() { return false; }
};

} // namespace ORVANE::Gameplay::Managers
