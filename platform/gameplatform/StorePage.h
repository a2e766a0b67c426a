#pragma once

#include <string>

#include "engine/tasks/Task.h"

namespace GamePlatform {

// The game's page in the platform's store.
class StorePage {
public:
    // Opens the store page of the app `storeId` in the browser; true when it was opened. Fails with
    // PlatformException.
    static Engine::Task<bool> UpdateGameAndFailToWeb(std::string storeId);
};

} // namespace GamePlatform
