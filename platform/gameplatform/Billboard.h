#pragma once

#include <functional>
#include <string>

#include "platform/gameplatform/PlatformConfig.h"

namespace GamePlatform {

// The announcement board: its page, opened in the browser.
class Billboard {
public:
    // (success, error code, error message)
    using OpenCallback = std::function<void(bool success, int code, const std::string& message)>;
    using CloseCallback = std::function<void()>;

    // Takes the board's settings of the configuration (replacing earlier ones).
    static void Init(const PlatformConfig& config);
    static bool IsInited();
    // Asks the board service for its page and opens it. `onOpen` tells how that went; `onClose` runs once the page
    // was handed to the browser (the panel lives there). Both on the main thread.
    static void OpenPanel(OpenCallback onOpen, CloseCallback onClose);
};

} // namespace GamePlatform
