#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

// Extra vertex data a canvas passes to the shaders of its graphics (position, colour and uv0 always go).
enum class AdditionalCanvasShaderChannels : int {
    None = 0,
    TexCoord1 = 1,
    TexCoord2 = 2,
    TexCoord3 = 4,
    Normal = 8,
    Tangent = 16
};
constexpr AdditionalCanvasShaderChannels operator|(AdditionalCanvasShaderChannels a, AdditionalCanvasShaderChannels b) {
    return static_cast<AdditionalCanvasShaderChannels>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr AdditionalCanvasShaderChannels operator&(AdditionalCanvasShaderChannels a, AdditionalCanvasShaderChannels b) {
    return static_cast<AdditionalCanvasShaderChannels>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasChannel(AdditionalCanvasShaderChannels set, AdditionalCanvasShaderChannels channel) {
    return (static_cast<int>(set) & static_cast<int>(channel)) != 0;
}

// The root of a tree of UI objects, drawn over the 3-D cameras in screen space (an overlay). A root canvas covers
// the screen: its rectangle is the screen size divided by scaleFactor, and its world space is screen pixels from
// the bottom left. Canvases draw in sortingOrder (lowest first, then in the order they were enabled); a nested canvas
// with overrideSorting draws on its own order, otherwise it is part of its parent canvas.
class Canvas : public Behaviour {
public:
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    // UI units to screen pixels; set by a CanvasScaler on the same object.
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }
    AdditionalCanvasShaderChannels additionalShaderChannels() const { return _channels; }
    void SetAdditionalShaderChannels(AdditionalCanvasShaderChannels channels) { _channels = channels; }
    bool pixelPerfect() const { return _pixelPerfect; }
    void SetPixelPerfect(bool value) { _pixelPerfect = value; }

    bool isRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    // The sorting order this canvas draws with (its own when root or overriding, else its root's).
    int renderOrder() const;

    // Sizes every root canvas to the screen, rebuilds the meshes that changed and batches them for drawing.
    static void ForceUpdateCanvases();
    // The enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> allCanvases();

    // Makes a root canvas cover the screen (done every frame by the UI update).
    void FitToScreen();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
    AdditionalCanvasShaderChannels _channels = AdditionalCanvasShaderChannels::None;
    bool _pixelPerfect = false;
};

} // namespace Engine::UI
