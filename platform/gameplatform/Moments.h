#pragma once

#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace GamePlatform {

// The platform's moment feed: pictures with a text, shared by the player.
class Moments {
public:
    static void Init(const std::string& clientId);
    static bool IsInited();
    // Sends the pictures (files of at most 8 MiB, at most 9) and the text. Fails with PlatformException.
    static Engine::Task<> Publish(std::vector<std::string> imagePaths, std::string text);
};

} // namespace GamePlatform
