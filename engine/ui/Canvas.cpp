/*
 * Keeps a registry of enabled canvases, fits root canvases to the screen and works out which root
 * and sorting order a nested canvas uses. Enabling a canvas registers it and then lays it out,
 * through its CanvasScaler if that is enabled and otherwise through FitToScreen. Disabling takes
 * it out again. The registry holds Refs that can become empty, so these are swept out whenever it
 * is read or changed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/StaticReset.h"
#include "engine/device/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/UIRenderPass.h"

namespace Engine::UI {
namespace {

std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>>& state =
        StaticReset::MakeState<std::vector<Ref<Canvas>>>("Engine::UI::Canvas", [](auto& s) { s.clear(); });
    return state;
}

} // namespace

// Zero, negative and NaN factors are ignored, because FitToScreen divides by this value. The rect
// is not resized here.
void Canvas::SetScaleFactor(float factor) {
    if (factor > 0.0f) {
        _scaleFactor = factor;
    }
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform()->parent();
    return parent == nullptr || parent->gameObject()->GetComponentInParent<Canvas>() == nullptr;
}

// Walks to the top and keeps the last enabled canvas found, so the outermost one wins. With none
// above, the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) {
            root = canvas;
        }
    }
    return const_cast<Canvas*>(root);
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// A nested canvas with order 5 under a root with order 2 yields 2, or 5 if it overrides sorting.
int Canvas::renderOrder() const {
    if (isRootCanvas() || _overrideSorting) {
        return _sortingOrder;
    }
    return rootCanvas()->sortingOrder();
}

void Canvas::ForceUpdateCanvases() {
    CanvasUpdate::PerformUpdate();
}

// Returns a copy in the order of enabling, so the registry may change while a caller loops over
// it. The pointers do not own the canvases.
std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> canvases;
    auto& registry = Registry();
    std::erase_if(registry, [](const Ref<Canvas>& canvas) { return !canvas; });
    for (const auto& canvas : registry) {
        canvases.push_back(canvas.get());
    }
    return canvases;
}

// On a 1920 x 1080 screen with factor 2, the size becomes 960 x 540, the scale 2 and the position
// (960, 540), which covers the screen exactly. Each setter is called only on a difference, so a
// repeated call writes nothing.
void Canvas::FitToScreen() {
    RectTransform* rect = rectTransform();
    if (rect == nullptr || !isRootCanvas()) {
        return;
    }
    float width = static_cast<float>(Screen::width());
    float height = static_cast<float>(Screen::height());
    float scale = _scaleFactor;
    Vector2 size(width / scale, height / scale);
    // The position below is the middle of the screen, so the pivot has to be the middle of the
    // rect.
    if (rect->pivot() != Vector2(0.5f, 0.5f)) {
        rect->SetPivot({0.5f, 0.5f});
    }
    if (rect->sizeDelta().x != size.x || rect->sizeDelta().y != size.y) {
        rect->SetSizeDelta(size);
    }
    Vector3 scale3(scale, scale, 1.0f);
    if (rect->localScale().x != scale || rect->localScale().y != scale || rect->localScale().z != 1.0f) {
        rect->SetLocalScale(scale3);
    }
    Vector3 position(width / 2.0f, height / 2.0f, 0.0f);
    if (rect->localPosition().x != position.x || rect->localPosition().y != position.y ||
        rect->localPosition().z != 0.0f) {
        rect->SetLocalPosition(position);
    }
    if (rect->localRotation() != Quaternion::identity()) {
        rect->SetLocalRotation(Quaternion::identity());
    }
}

void Canvas::OnEnable() {
    UIRenderPass::EnsureInstalled();
    auto& registry = Registry();
    // Removing this canvas first prevents a duplicate entry and moves it to the end of the order.
    std::erase_if(registry, [this](const Ref<Canvas>& canvas) { return !canvas || canvas.get() == this; });
    registry.emplace_back(this);
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
        scaler->Handle();
    } else {
        FitToScreen();
    }
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& canvas) { return !canvas || canvas.get() == this; });
}

} // namespace Engine::UI
