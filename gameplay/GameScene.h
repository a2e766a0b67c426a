#pragma once

namespace ORVANE::Gameplay {

// The game scene "GameScene": the level root, the music sequencer, the camera rig with the background, the
// head-up display, and one object per gameplay manager, wired together. Built from LevelManager::LevelData when it
// loads; without a level it goes back to the level manager's return scene.
class GameScene {
public:
    static constexpr const char* kName = "GameScene";

    // Registers the scene builder (once; later calls do nothing).
    static void Register();
};

} // namespace ORVANE::Gameplay
