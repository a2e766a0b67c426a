#pragma once

#include "services/global/SceneName.h"

namespace ORVANE::Global {

// The game's scenes. The four hub entries share the scene "CentralScene" and differ only in their panel state.
class SceneDatabase {
public:
    static inline const SceneName Testplay{"TestplayScene"};
    static inline const SceneName Splash{"0SplashScene"};
    static inline const SceneName Entry{"EntryScene"};
    static inline const SceneName Home{"CentralScene", "Home"};
    static inline const SceneName SelectChapter{"CentralScene", "Chapter"};
    static inline const SceneName SelectLevel{"CentralScene", "Level"};
    static inline const SceneName Store{"CentralScene", "Store"};
    static inline const SceneName Gameplay{"GameScene"};
    static inline const SceneName Result{"ResultScene"};
    static inline const SceneName Settings{"SettingsScene"};
};

} // namespace ORVANE::Global
