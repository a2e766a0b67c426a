#pragma once

#include <string>

#include "engine/host/Boot.h"

namespace ORVANE::App {

// What the command line asks of a game run.
struct GameOptions {
    bool headless = false;
    long frames = -1;    // stop after this many frames; -1 runs until quit
    double seconds = -1; // stop after this much game time; -1 runs until quit
    std::string contentDir;
    std::string dataDir;
    std::string screenshot;

    // The engine start-up for these folders (tool commands boot with BootMode::Tool).
    Engine::BootOptions ForBoot(Engine::BootMode mode) const { return {contentDir, dataDir, mode}; }
};

// Starts the game with the given options and returns the process exit code.
int RunGame(const GameOptions& options);

} // namespace ORVANE::App
