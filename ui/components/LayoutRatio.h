#pragma once

#include <optional>

#include "engine/math/Vector2.h"

namespace ORVANE::GameUI::Global::Components {

// How the screen's aspect compares with the layout's reference aspect, for the layout components.
struct LayoutRatio {
    // The reference aspect: 16:9 as a single-precision value.
    static constexpr float kReferenceAspect = 16.0f / 9.0f;
    static constexpr float kReferenceHeight = 1080.0f;
    static constexpr float kReferenceWidth = 1920.0f;

    // (screen aspect) / (reference aspect): above 1 for wider screens, below 1 for narrower ones.
    float r = 1.0f;
    // The reference width the deltas scale: 1920, or the custom aspect times 1080.
    float referenceWidth = kReferenceWidth;

    // The ratio of the screen now (measured inside the safe area when asked), against the custom reference aspect
    // x:y when one is used. None while the screen or the custom aspect has a side of 0 (a minimised window): the
    // components then leave their targets as they are.
    static std::optional<LayoutRatio> Measure(bool usingCustomRatio = false,
                                              Engine::Vector2 customScreenRatio = Engine::Vector2(),
                                              bool usingSafeArea = false);
    // The plain screen aspect over the reference aspect; none for a screen side of 0.
    static std::optional<float> ScreenRatio();
    // r is 1 within single-precision rounding.
    static bool IsAboutOne(float r);
};

} // namespace ORVANE::GameUI::Global::Components
