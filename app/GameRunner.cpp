#include "app/GameRunner.h"

#include <cstdio>
#include <cstdlib>

namespace Orvane::App {

int RunGame(const GameOptions& options) {
    if (!options.headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
            std::fprintf(stderr, "orvane: the game window needs a display (DISPLAY is not set).\n"
                                 "Run 'orvane --headless' to play the frame loop without a window, "
                                 "or start it under a display server (for example 'xvfb-run -a orvane').\n");
            return 2;
        }
    }
    long frames = options.frames >= 0 ? options.frames : (options.headless ? 600 : -1);
    for (long i = 0; i < frames; ++i) {
        // The engine's frame loop takes over here.
    }
    return 0;
}

} // namespace Orvane::App
