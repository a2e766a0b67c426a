#pragma once

#include <string>

namespace Engine {

// How far the start-up of a process goes.
enum class BootMode {
    // The settings only, for tool commands: nothing on disk is made or changed.
    Tool,
    // Everything the game needs before its host opens: this thread becomes the main thread, the data folder is made
    // and holds the player's preferences, and Resources loads from the content root.
    Game,
};

// What a process asks of the start-up; empty folders are looked up as Resources::FindContentRoot and
// Application::FindDataDir do.
struct BootOptions {
    std::string contentDir;
    std::string dataDir;
    BootMode mode = BootMode::Game;
};

// Where the start-up found the game's resources and the player's data.
struct BootPaths {
    std::string contentDir;
    std::string dataDir;
};

// Starts the engine in one ordered call: the content root, the data folder, then (Game) AppPaths, the main thread
// and the desktop application, then the settings (Config) from both folders, then (Game) the Resources root. The
// host (headless or window) and the first scene are the caller's.
BootPaths Boot(const BootOptions& options);

} // namespace Engine
