#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine::UI {

// Sets the scale factor of the canvas on its object from the screen size. ScaleWithScreenSize (the default) scales
// a layout made for referenceResolution (1920 x 1080 unless set): with MatchWidthOrHeight it follows the width at
// match 0, the height at match 1 and the logarithmic mean in between; Expand and Shrink take the smaller or the
// larger of the two ratios. ConstantPixelSize uses scaleFactor as it is.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode mode) { _mode = mode; }
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    ScreenMatchMode screenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _matchMode = mode; }
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor) { _scaleFactor = factor; }
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }

    // The scale factor for a screen of that size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Applies the scale to the canvas now (the UI update does so every frame).
    void Handle();

protected:
    void OnEnable() override { Handle(); }

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0.0f;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
};

} // namespace Engine::UI
