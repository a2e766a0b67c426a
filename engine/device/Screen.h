#pragma once

#include "engine/math/Rect.h"

namespace Engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Values of Screen::sleepTimeout.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The game's window as the game sees it: its size in pixels and the display's dots per inch. The host sets them;
// headless they stay at 1920 x 1080 and 96 dpi. The orientation and the sleep timeout are kept but change nothing
// on a desktop.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // The part of the window no notch or rounded corner covers: on a desktop, the whole window.
    static Rect safeArea();

    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

} // namespace Engine
