/*
 * Resolves both folders in either mode and loads the settings from them, while the process-wide
 * changes are kept for Game mode.
 */
#include "engine/host/Boot.h"

#include "engine/core/Config.h"
#include "engine/device/Application.h"
#include "engine/host/AppPaths.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/MainThread.h"

namespace Engine {

BootPaths Boot(const BootOptions& options) {
    BootPaths paths;
    paths.contentDir = Resources::FindContentRoot(options.contentDir);
    paths.dataDir = Application::FindDataDir(options.dataDir);
    const bool game = options.mode == BootMode::Game;
    // Tool mode skips this block, so InitDesktop does not run and the data folder is not made.
    if (game) {
        AppPaths::Set(paths.contentDir, paths.dataDir);
        MainThread::SetCurrentAsMain();
        Application::InitDesktop(paths.dataDir);
    }
    Config::Load(paths.contentDir, paths.dataDir);
    if (game) {
        Resources::SetRoot(paths.contentDir);
    }
    return paths;
}

} // namespace Engine
