#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {

struct PointerSample;

// Turns the frame's input (UIInput) into UI events: for each finger, the topmost graphic under it takes pointer
// down, up and click (a click needs the release over the same handler), and the nearest drag handler above it takes
// begin-drag, drag and end-drag once the finger moved pixelDragThreshold pixels. Every finger is followed on its own.
// The mouse wheel scrolls what is under the mouse; the selected object gets its per-frame update (text fields). It
// runs early in Update. The last enabled event system is the current one.
class EventSystem : public Behaviour {
public:
    static constexpr int kExecutionOrder = -1000;

    static EventSystem* current();

    int pixelDragThreshold() const { return _pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels; }
    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    // Deselects the old object and selects the new one (its select handlers run).
    void SetSelectedGameObject(GameObject* selected);
    bool alreadySelecting() const { return _selecting; }

    // Every graphic under the event's position that takes pointers, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    // The same at a screen point.
    static void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    // Whether a pointer (any when -1) is over a UI graphic.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's data while it is down (nullptr otherwise).
    const PointerEventData* GetPointerData(int pointerId) const;

    // Processes this frame's input now (Update does this).
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Process(); }

private:
    void ProcessPointer(const PointerSample& sample);
    void ProcessPress(PointerEventData& data, GameObject* current);
    void ProcessRelease(PointerEventData& data, GameObject* current, bool canceled);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void ProcessScroll();

    int _pixelDragThreshold = 10;
    Ref<GameObject> _selected;
    bool _selecting = false;
    std::map<int, std::unique_ptr<PointerEventData>> _pointers;
    int _processedFrame = -1;
};

} // namespace Engine::UI
