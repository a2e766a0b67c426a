/*
 * Turns the screen size into a scale factor and pushes it to the root canvas on the same object,
 * which is then refitted.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (_mode == ScaleMode::ConstantPixelSize) {
        return _scaleFactor;
    }
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f) {
        return 1.0f;
    }
    float widthRatio = screenWidth / _referenceResolution.x;
    float heightRatio = screenHeight / _referenceResolution.y;
    switch (_matchMode) {
    case ScreenMatchMode::Expand:
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    default:
        break;
    }
    // The blend is done on logarithms, so doubling and halving cancel out: ratios 2 and 0.5 at
    // match 0.5 give 1, where a plain average would give 1.25.
    float match = std::clamp(_match, 0.0f, 1.0f);
    float logWidth = std::log2(widthRatio);
    float logHeight = std::log2(heightRatio);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->isRootCanvas()) {
        return;
    }
    canvas->SetScaleFactor(
        ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    canvas->SetReferencePixelsPerUnit(_referencePixelsPerUnit);
    // Comes after the new scale is set, because the canvas rectangle depends on it.
    canvas->FitToScreen();
}

} // namespace Engine::UI
