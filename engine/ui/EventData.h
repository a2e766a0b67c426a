#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine::UI {

class EventSystem;

// One hit of a UI raycast: the graphic's object, topmost first in a result list.
struct RaycastResult {
    Ref<GameObject> gameObject;
    // Drawing order of the graphic (higher is nearer the viewer).
    int depth = 0;
    int sortingOrder = 0;
    // Position in the result list.
    int index = 0;
    float distance = 0.0f;
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// What every UI event carries.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem = nullptr;
    bool used = false;
    void Use() { used = true; }
};

// A pointer (a finger, or the mouse as finger 0) as the event system follows it from press to release.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* eventSystem = nullptr) : BaseEventData(eventSystem) {}

    int pointerId = 0;
    Vector2 position;
    // Movement since the last frame.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = 0.0f;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

    // The object under the pointer that took its enter event.
    Ref<GameObject> pointerEnter;
    // The object that took the press (its down handler, or its click handler when it has none).
    Ref<GameObject> pointerPress;
    Ref<GameObject> lastPress;
    // The object under the pointer when it was pressed, handler or not.
    Ref<GameObject> rawPointerPress;
    // The object that takes the drag events.
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

} // namespace Engine::UI
