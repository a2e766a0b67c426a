/*
 * Turns the frame's pointer samples into UI events. Each sample is raycast against the graphics,
 * and the topmost hit drives enter and exit, press, drag, release and click. A pointer's state
 * stays in _pointers from its first sample until it ends or is cancelled, which lets those steps
 * share one PointerEventData. Several systems can be enabled, but the last one enabled is current
 * and the others process no input. Within a frame the pointers come first, then the scroll, then
 * the update of the selected object.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/StaticReset.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIInput.h"

namespace Engine::UI {
namespace {

// The most recently enabled system is at the back. Entries can turn empty, so they are pruned
// before the list is used.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>>& state =
        StaticReset::MakeState<std::vector<Ref<EventSystem>>>("Engine::UI::EventSystem", [](auto& s) { s.clear(); });
    return state;
}

// True also when object is top itself. A null top has no chain, so the answer is false.
bool IsInChain(GameObject* object, GameObject* top) {
    for (Transform* t = top != nullptr ? top->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (t->gameObject() == object) {
            return true;
        }
    }
    return false;
}

} // namespace

EventSystem* EventSystem::current() {
    auto& systems = Systems();
    std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
    return systems.empty() ? nullptr : systems.back().get();
}

void EventSystem::OnEnable() {
    auto& systems = Systems();
    // Removing an existing entry first keeps the list free of duplicates and moves a re-enabled
    // system to the back, where it becomes current.
    std::erase_if(systems, [this](const Ref<EventSystem>& s) { return !s || s.get() == this; });
    systems.emplace_back(this);
}

void EventSystem::OnDisable() {
    // Sends the exits before the state is dropped, so that hovered objects are not left believing
    // a pointer is over them.
    for (auto& [id, data] : _pointers) {
        HandlePointerExitAndEnter(*data, nullptr);
    }
    _pointers.clear();
    std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s.get() == this; });
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // Set while the handlers below run. A select or deselect handler that tries to change the
    // selection gets the error and its request is dropped, which prevents endless recursion.
    if (_selecting) {
        Debug::LogError("Attempting to select " + (selected != nullptr ? selected->name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    if (_selected.get() == selected) {
        return;
    }
    _selecting = true;
    BaseEventData data(this);
    ExecuteEvents::Execute<IDeselectHandler>(_selected.get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Changed between the two events: during OnDeselect the old object is still the selected one,
    // during OnSelect the new one is.
    _selected = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    _selecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    RaycastAll(eventData.position, results);
}

// Lays out the canvases first so that rectangles match the present screen size, even when called
// outside Process. The cheap flag and rectangle tests run before the graphic's own Raycast.
void EventSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    CanvasUpdate::UpdateCanvasLayouts();
    struct Hit {
        Graphic* graphic;
        Canvas* canvas;
        int order;
    };
    std::vector<Hit> hits;
    CanvasUpdate::ForEachGraphic([&](const GraphicVisit& v) {
        Graphic* graphic = v.graphic;
        if (!v.blocksRaycasts || !graphic->raycastTarget()) {
            return;
        }
        if (v.clipped && !v.clipRect.Contains(screenPoint)) {
            return;
        }
        if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->rectTransform(), screenPoint)) {
            return;
        }
        if (graphic->Raycast(screenPoint)) {
            hits.push_back({graphic, v.canvas, v.order});
        }
    });
    // Drawn last means nearest the viewer, so the highest order goes to the front and callers can
    // take the first result as the topmost.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.order > b.order; });
    for (const Hit& hit : hits) {
        RaycastResult result;
        result.gameObject = hit.graphic->gameObject();
        result.depth = hit.order;
        result.sortingOrder = hit.canvas != nullptr ? hit.canvas->renderOrder() : 0;
        result.index = static_cast<int>(results.size());
        result.screenPosition = screenPoint;
        // The hit position is found by converting the screen point to the rectangle's local plane,
        // at z 0, and from there to world space.
        Vector2 local;
        RectTransformUtility::ScreenPointToLocalPointInRectangle(hit.graphic->rectTransform(), screenPoint, local);
        result.worldPosition = hit.graphic->transform()->TransformPoint(Vector3(local.x, local.y, 0.0f));
        results.push_back(result);
    }
}

// A negative id asks about every tracked pointer. One that is over nothing does not count.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, data] : _pointers) {
        if ((pointerId < 0 || id == pointerId) && data->pointerEnter) {
            return true;
        }
    }
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() ? it->second.get() : nullptr;
}

void EventSystem::Process() {
    // Makes further calls in the same frame harmless, so movement and clicks are not handled
    // twice.
    if (_processedFrame == Time::frameCount()) {
        return;
    }
    _processedFrame = Time::frameCount();
    if (current() != this) {
        return;
    }
    const UIInputFrame& input = UIInput::Current();
    CanvasUpdate::UpdateCanvasLayouts();
    for (const PointerSample& sample : input.pointers) {
        ProcessPointer(sample);
    }
    ProcessScroll();
    // Read after the pointers are processed, so an object selected by a press this frame gets its
    // first update in the same frame.
    if (GameObject* selected = _selected.get()) {
        BaseEventData data(this);
        ExecuteEvents::Execute<IUpdateSelectedHandler>(selected,
                                                       [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
}

void EventSystem::ProcessPointer(const PointerSample& sample) {
    auto& slot = _pointers[sample.pointerId];
    bool fresh = slot == nullptr;
    if (fresh) {
        slot = std::make_unique<PointerEventData>(this);
        slot->pointerId = sample.pointerId;
        // Starting from the sample's own position makes the first delta zero instead of a jump
        // from the origin.
        slot->position = sample.position;
    }
    PointerEventData& data = *slot;
    bool began = sample.phase == PointerPhase::Began;
    data.delta = began ? Vector2::zero() : sample.position - data.position;
    data.position = sample.position;
    data.scrollDelta = Vector2::zero();
    data.button = PointerEventData::InputButton::Left;

    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    // With no hit this is an empty result, so current is null and the steps below treat the
    // pointer as being over nothing.
    data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
    GameObject* current = data.pointerCurrentRaycast.gameObject.get();

    switch (sample.phase) {
    case PointerPhase::Began:
        HandlePointerExitAndEnter(data, current);
        ProcessPress(data, current);
        break;
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
        if (fresh) {
            // A finger we did not see go down (it began before this system was enabled): treat it as pressed now.
            ProcessPress(data, current);
        }
        HandlePointerExitAndEnter(data, current);
        ProcessDrag(data);
        break;
    case PointerPhase::Ended:
    case PointerPhase::Canceled:
        // The last movement is delivered as a drag before the release, so the drag handler sees
        // the final position before its end event.
        ProcessDrag(data);
        ProcessRelease(data, current, sample.phase == PointerPhase::Canceled);
        // Must come last, because data refers to the object this entry owns.
        _pointers.erase(sample.pointerId);
        break;
    }
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* current) {
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Pressing outside the selection deselects it.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(current) != _selected.get()) {
        SetSelectedGameObject(nullptr);
    }
    // The deselection has already happened, so a down handler that selects something keeps its
    // selection.
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler, the object that would take the click counts as pressed. This is what
    // lets ProcessRelease match the two.
    if (pressed == nullptr) {
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    }
    float now = Time::unscaledTime();
    if (pressed != nullptr && data.lastPress.get() == pressed && now - data.clickTime < 0.3f) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.lastPress = pressed;
    data.rawPointerPress = current;
    // The drag target is fixed at press time and may be a different object from the pressed one;
    // dragging starts later, in ProcessDrag.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    if (GameObject* drag = data.pointerDrag.get()) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

// A cancelled pointer still sends up, end drag and exit, so handlers can restore their state; it
// just sends no click.
void EventSystem::ProcessRelease(PointerEventData& data, GameObject* current, bool canceled) {
    GameObject* pressed = data.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // Compares handlers, not the graphics that were hit: pressing a button's label and releasing
    // over its icon is still a click if both lead to the same click handler.
    if (!canceled && pressed != nullptr && pressed == upHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (data.dragging) {
        if (GameObject* drag = data.pointerDrag.get()) {
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
    // Cleared after OnEndDrag, so the handler still sees dragging as true.
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A finger that lifts leaves whatever it was over.
    HandlePointerExitAndEnter(data, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    // A pointer held still sends no drag events, even in the middle of a drag.
    if (drag == nullptr || !data.IsPointerMoving()) {
        return;
    }
    if (!data.dragging) {
        // Squared lengths are compared to avoid a square root. With a threshold of 10, moving 6
        // across and 8 up gives 36 + 64 = 100 and starts the drag.
        float threshold = static_cast<float>(_pixelDragThreshold);
        bool start =
            !data.useDragThreshold || (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
        if (!start) {
            return;
        }
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // When the drag belongs to another object, such as a list scrolled from one of its buttons,
    // the press is ended with an up event and can no longer become a click. If one object takes
    // both, its click stays possible.
    if (data.pointerPress.get() != data.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Read again because the handlers above may have changed the target.
    if (GameObject* target = data.pointerDrag.get()) {
        ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Only the parts of the two parent chains that differ get events. Moving from A/B/C to A/D exits C
// and then B, enters D, and leaves A alone.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.get();
    if (old == newEnter) {
        return;
    }
    // Leave every object from the old one up to (not including) the first that also holds the new one.
    for (Transform* t = old != nullptr ? old->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject* object = t->gameObject();
        if (IsInChain(object, newEnter)) {
            break;
        }
        ExecuteEvents::Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        std::erase_if(data.hovered, [object](const Ref<GameObject>& h) { return !h || h.get() == object; });
    }
    data.pointerEnter = newEnter;
    std::vector<GameObject*> entered;
    for (Transform* t = newEnter != nullptr ? newEnter->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject* object = t->gameObject();
        if (IsInChain(object, old)) {
            break;
        }
        // Collected before any handler runs, so a handler that rearranges the hierarchy cannot
        // disturb this climb. The enter events then go from the innermost object outwards.
        entered.push_back(object);
    }
    for (GameObject* object : entered) {
        ExecuteEvents::Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        data.hovered.emplace_back(object);
    }
}

void EventSystem::ProcessScroll() {
    const UIInputFrame& input = UIInput::Current();
    if (input.scrollDelta.sqrMagnitude() <= 0.0f) {
        return;
    }
    // Scrolling uses temporary data with id -1 that is not stored in _pointers, so it leaves the
    // presses and drags in progress untouched.
    PointerEventData data(this);
    data.pointerId = -1;
    data.position = input.scrollPosition;
    data.scrollDelta = input.scrollDelta;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    if (results.empty()) {
        return;
    }
    data.pointerCurrentRaycast = results.front();
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(results.front().gameObject.get(),
                                                    [&](IScrollHandler& h) { h.OnScroll(data); });
}

} // namespace Engine::UI
