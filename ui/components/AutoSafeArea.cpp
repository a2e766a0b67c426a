/*
 * Turns the horizontal edges of the safe area into a rectangle's offsets, and waits for a screen
 * with a real size before it does so.
 */
#include "ui/components/AutoSafeArea.h"

#include "engine/device/Screen.h"
#include "engine/scene/RectTransform.h"
#include "ui/components/SafeAreaUtility.h"

namespace ORVANE::GameUI::Global::Components {

void AutoSafeArea::Awake() {
    _transform = dynamic_cast<Engine::RectTransform*>(transform());
}

void AutoSafeArea::Match() {
    const int width = Engine::Screen::width();
    if (width <= 0 || Engine::Screen::height() <= 0 || !_transform) {
        return;
    }
    const Engine::Rect safe = SafeAreaUtility::SafeArea();
    const Engine::Vector2 min(safe.xMin(), 0.0f);
    // Measured back from the right edge: with a width of 2400 and a safe area from 100 to 2300,
    // the offsets are 100 and -100.
    const Engine::Vector2 max(safe.xMax() - static_cast<float>(width), 0.0f);
    if (!Same(_transform->offsetMin(), min)) {
        _transform->SetOffsetMin(min);
    }
    if (!Same(_transform->offsetMax(), max)) {
        _transform->SetOffsetMax(max);
    }
}

} // namespace ORVANE::GameUI::Global::Components
