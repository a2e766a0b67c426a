#pragma once

#include <functional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIDrawList.h"

namespace Engine::UI {

class Canvas;
class Graphic;

// A graphic as the UI walk meets it, with what the objects above it say.
struct GraphicVisit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    // The product of the canvas groups' alphas.
    float alpha = 1.0f;
    // No canvas group above lets pointers through.
    bool blocksRaycasts = true;
    // A mask's graphic that is not shown (it still takes pointers).
    bool hidden = false;
    bool clipped = false;
    // In screen pixels.
    Rect clipRect;
    // Position in drawing order.
    int order = 0;
};

// The UI's per-frame work before drawing (the frame loop runs PerformUpdate in phase 10, before the render): root
// canvases are sized to the screen, meshes that changed are rebuilt and every visible mesh is batched into the draw
// list. The same walk serves raycasts. Main thread only.
class CanvasUpdate {
public:
    static void PerformUpdate();
    // Sizes the root canvases to the screen (their scalers first).
    static void UpdateCanvasLayouts();
    // Every enabled graphic under an enabled canvas, in drawing order: canvases by sorting order (lowest first, then
    // the order they were enabled), each in hierarchy order.
    static void ForEachGraphic(const std::function<void(const GraphicVisit&)>& visit);
    // The batches of the last PerformUpdate.
    static const UIDrawList& drawList();
};

} // namespace Engine::UI
