/*
 * Drives the user interface as a player would: it finds objects by path, turns them into screen
 * points, injects pointer, scroll, text or key input and calls _step after each event so that it
 * is handled. Click, Drag and Scroll refuse objects that are missing or inactive, then work purely
 * by screen position, so whatever lies on top receives the input. The reading methods look up the
 * object anew on each call and inject nothing.
 */
#include "engine/testing/UIDriver.h"

#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Engine::Testing {

using UI::PointerPhase;
using UI::PointerSample;
using UI::UIInput;

GameObject* UIDriver::Find(const std::string& path) {
    if (GameObject* active = GameObject::Find(path)) {
        return active;
    }
    // An inactive object: find the deepest active prefix, then walk the rest through the transforms.
    for (size_t split = path.rfind('/'); split != std::string::npos && split > 0; split = path.rfind('/', split - 1)) {
        if (GameObject* prefix = GameObject::Find(path.substr(0, split))) {
            Transform* found = prefix->transform()->Find(path.substr(split + 1));
            return found != nullptr ? found->gameObject() : nullptr;
        }
    }
    return nullptr;
}

std::string UIDriver::PathOf(const GameObject* object) {
    if (object == nullptr) {
        return "";
    }
    std::string path = object->name();
    // Walks up to the root and puts each parent's name in front, giving "A/B/C" without a leading
    // slash, the form in which Click compares paths.
    for (Transform* t = object->transform()->parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject()->name() + "/" + path;
    }
    return path;
}

Vector2 UIDriver::ScreenCenter(const std::string& path) const {
    GameObject* object = Find(path);
    if (object == nullptr) {
        // Zero is also a real screen position, so callers that inject input check that the object
        // exists first.
        return Vector2::zero();
    }
    return UI::RectTransformUtility::ScreenCenter(dynamic_cast<RectTransform*>(object->transform()));
}

std::string UIDriver::Topmost(const Vector2& screenPoint) const {
    std::vector<UI::RaycastResult> results;
    UI::EventSystem::RaycastAll(screenPoint, results);
    return results.empty() ? "" : PathOf(results.front().gameObject.get());
}

UIDriver::ClickResult UIDriver::ClickAt(const Vector2& screenPoint, int pointerId) {
    ClickResult result;
    result.found = true;
    // Looked up before the press, because the click may close or move what was under the pointer.
    result.hit = Topmost(screenPoint);
    result.reached = !result.hit.empty();
    UIInput::InjectPointer({pointerId, screenPoint, PointerPhase::Began});
    // Press and release are handled in separate steps, so the interface sees the pointer held down
    // in between.
    _step();
    UIInput::InjectPointer({pointerId, screenPoint, PointerPhase::Ended});
    _step();
    return result;
}

UIDriver::ClickResult UIDriver::Click(const std::string& path, int pointerId) {
    GameObject* object = Find(path);
    if (object == nullptr || !object->activeInHierarchy()) {
        return {};
    }
    // Taken before the click, whose effects may rename, move or destroy the object.
    std::string objectPath = PathOf(object);
    Vector2 point = ScreenCenter(path);
    ClickResult result = ClickAt(point, pointerId);
    // Narrows ClickAt's meaning of reached from anything hit to this object or something inside
    // it. For "Menu/Play" a hit on "Menu/Play/Label" counts, and the added slash keeps
    // "Menu/Play2" from matching.
    result.reached = !result.hit.empty() && (result.hit == objectPath || result.hit.starts_with(objectPath + "/"));
    return result;
}

void UIDriver::DragAt(const Vector2& from, const Vector2& delta, int frames, int pointerId) {
    UIInput::InjectPointer({pointerId, from, PointerPhase::Began});
    _step();
    // Zero or negative frames still give one move, which also avoids dividing by zero. A delta of
    // 100 over 4 frames moves to 25, 50, 75 and 100, and the release follows at the same end point
    // in a step of its own.
    int steps = frames > 0 ? frames : 1;
    for (int i = 1; i <= steps; ++i) {
        Vector2 at = from + delta * (static_cast<float>(i) / static_cast<float>(steps));
        UIInput::InjectPointer({pointerId, at, PointerPhase::Moved});
        _step();
    }
    UIInput::InjectPointer({pointerId, from + delta, PointerPhase::Ended});
    _step();
}

bool UIDriver::Drag(const std::string& path, const Vector2& delta, int frames, int pointerId) {
    GameObject* object = Find(path);
    if (object == nullptr || !object->activeInHierarchy()) {
        return false;
    }
    DragAt(ScreenCenter(path), delta, frames, pointerId);
    return true;
}

bool UIDriver::Scroll(const std::string& path, const Vector2& delta) {
    GameObject* object = Find(path);
    if (object == nullptr || !object->activeInHierarchy()) {
        return false;
    }
    UIInput::InjectScroll(ScreenCenter(path), delta);
    _step();
    return true;
}

bool UIDriver::Type(const std::string& path, const std::string& text) {
    // The injected text names no target, so the click has to select the field first. The return
    // value tells about the click, not whether the text was accepted.
    if (!Click(path)) {
        return false;
    }
    UIInput::InjectText(text);
    _step();
    return true;
}

void UIDriver::PressKey(UI::UIKey key) {
    UIInput::InjectKey(key);
    _step();
}

bool UIDriver::Screenshot(const std::string& path) {
    std::error_code error;
    // An old file of the same name would make the final check succeed without a new capture.
    std::filesystem::remove(path, error);
    // Asked for outside a frame, the capture waits for the end of the next one.
    ScreenCapture::CaptureScreenshot(path);
    _step();
    return std::filesystem::exists(path, error);
}

std::string UIDriver::ReadText(const std::string& path) const {
    GameObject* object = Find(path);
    if (object == nullptr) {
        return "";
    }
    // The field's own value goes before any Text component; the last resort is a Text further
    // down, as for a button whose label is a child.
    if (auto* field = object->GetComponent<UI::InputField>()) {
        return field->text();
    }
    if (auto* text = object->GetComponent<UI::Text>()) {
        return text->text();
    }
    if (auto* text = object->GetComponentInChildren<UI::Text>(true)) {
        return text->text();
    }
    return "";
}

bool UIDriver::IsActive(const std::string& path) const {
    GameObject* object = Find(path);
    return object != nullptr && object->activeInHierarchy();
}

bool UIDriver::IsInteractable(const std::string& path) const {
    GameObject* object = Find(path);
    if (object == nullptr || !object->activeInHierarchy()) {
        return false;
    }
    auto* selectable = object->GetComponent<UI::Selectable>();
    // An object without a Selectable counts as not interactable, as does one whose component is
    // disabled.
    return selectable != nullptr && selectable->isActiveAndEnabled() && selectable->IsInteractable();
}

} // namespace Engine::Testing
