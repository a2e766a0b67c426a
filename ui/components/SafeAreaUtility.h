#pragma once

#include <string>

#include "engine/math/Rect.h"

namespace ORVANE::GameUI::Global::Components {

// The part of the screen the layout keeps clear of notches: always symmetric left and right, never cut at the top or
// bottom. iPhone models get a fixed inset by model number and aspect; other devices take the wider side of the
// platform's safe area. The device model is read once per process (SystemInfo reads it from a file).
class SafeAreaUtility {
public:
    static Engine::Rect SafeArea() { return GetNowSafeArea(); }
    static Engine::Rect GetNowSafeArea();

    // The safe area of a device of that model with a screen of width x height pixels whose platform safe area is
    // `platformSafeArea`.
    static Engine::Rect Compute(const std::string& deviceModel, int width, int height,
                                const Engine::Rect& platformSafeArea);
    // The device model the layout uses (SystemInfo::deviceModel, read at first use).
    static const std::string& DeviceModel();
};

} // namespace ORVANE::GameUI::Global::Components
