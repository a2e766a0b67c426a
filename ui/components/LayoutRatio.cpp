/*
 * Turns the current screen size into an aspect relative to a reference, and gives no value when
 * the sizes cannot yield a finite ratio.
 */
#include "ui/components/LayoutRatio.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"
#include "ui/components/SafeAreaUtility.h"

namespace ORVANE::GameUI::Global::Components {

std::optional<LayoutRatio> LayoutRatio::Measure(bool usingCustomRatio, Engine::Vector2 customScreenRatio,
                                                bool usingSafeArea) {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    if (usingCustomRatio && (customScreenRatio.x == 0.0f || customScreenRatio.y == 0.0f)) {
        return std::nullopt;
    }
    const float reference = usingCustomRatio ? customScreenRatio.x / customScreenRatio.y : kReferenceAspect;
    // Only the width comes from the safe area; the height below stays that of the full screen.
    const float w = usingSafeArea ? SafeAreaUtility::GetNowSafeArea().width : static_cast<float>(width);
    LayoutRatio ratio;
    // A 2400 x 1080 screen against 16:9 gives 2.222 / 1.778 = 1.25.
    ratio.r = (w / static_cast<float>(height)) / reference;
    ratio.referenceWidth = usingCustomRatio ? reference * kReferenceHeight : kReferenceWidth;
    // Catches what the zero checks miss, such as a custom aspect so small that its quotient
    // underflows to 0.
    if (!std::isfinite(ratio.r) || !std::isfinite(ratio.referenceWidth)) {
        return std::nullopt;
    }
    return ratio;
}

std::optional<float> LayoutRatio::ScreenRatio() {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return (static_cast<float>(width) / static_cast<float>(height)) / kReferenceAspect;
}

bool LayoutRatio::IsAboutOne(float r) {
    // A NaN fails this comparison and so does not count as one.
    return std::fabs(r - 1.0f) < 1e-6f * std::max(std::fabs(r), 1.0f);
}

} // namespace ORVANE::GameUI::Global::Components
