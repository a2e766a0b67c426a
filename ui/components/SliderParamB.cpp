/*
 * Spreads the marks evenly at start, then polls the pointers each frame and selects the mark they
 * are on. Update asks _Hits about one mark after another, and SetCurrentValue stores the index,
 * moves the slider and writes the label. The index into paramsList is also the index into the
 * label tables, so the marks must stand in the tables' order.
 */
#include "ui/components/SliderParamB.h"

#include <array>

#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"

namespace ORVANE::GameUI::Global::Components {

std::string SliderParamB::Label(SliderParamMode mode, unsigned int i) {
    static const std::array<const char*, 7> kFrameRates = {"30 FPS",  "60 FPS", "90 FPS", "120 FPS",
                                                           "144 FPS", "∞ FPS",  "***"};
    static const std::array<const char*, 7> kBuffers = {"64", "128", "256", "512", "1024", "2048", "4096"};
    switch (mode) {
    case SliderParamMode::FrameRate:
        return i < kFrameRates.size() ? kFrameRates[i] : "***";
    case SliderParamMode::DspBuffer:
        return i < kBuffers.size() ? kBuffers[i] : "***";
    }
    return "***";
}

void SliderParamB::Awake() {
    const size_t n = paramsList.size();
    // One mark has no distance to divide, since n - 1 would be 0; it keeps the position it has.
    if (n < 2) {
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        if (Engine::RectTransform* mark = paramsList[i].get()) {
            // With paramDistance from -300 to 300 and five marks, the step is 150 and mark 1 lands
            // at -150. Empty entries still count in n and leave a gap in the row.
            const float x = paramDistance.x +
                            (paramDistance.y - paramDistance.x) / static_cast<float>(n - 1) * static_cast<float>(i);
            mark->SetAnchoredPosition({x, mark->anchoredPosition().y});
        }
    }
}

void SliderParamB::SetCurrentValue(unsigned int i) {
    const size_t n = paramsList.size();
    if (n == 0) {
        return;
    }
    _value = i;
    if (target) {
        // Mark 2 of five gives 2 / 4 = 0.5, so the slider's handle matches the even spacing made
        // in Awake, provided the slider spans the same distance.
        target->SetNormalizedValue(n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f);
    }
    if (numberText) {
        numberText->SetText(Label(sliderMode, i));
    }
}

int SliderParamB::AddSlideListener(std::function<void(float)> listener) {
    return target ? target->onValueChanged().AddListener(std::move(listener)) : 0;
}

void SliderParamB::Update() {
    // The UI's own pointers: the touches (the mouse as finger 0 with MouseAsTouch) and what tests inject.
    const auto& touches = Engine::UI::UIInput::Current().pointers;
    const bool mouseHeld = Engine::Input::GetMouseButton(0);
    // Without a touch or a held button no raycasts are made. While one is held the check runs each
    // frame, so dragging along the row selects the marks passed over.
    if (touches.empty() && !mouseHeld) {
        return;
    }
    for (size_t i = 0; i < paramsList.size(); ++i) {
        Engine::RectTransform* mark = paramsList[i].get();
        if (mark == nullptr) {
            continue;
        }
        bool hit = false;
        // The mouse position is used when the pointer list is empty; otherwise the pointers alone
        // decide.
        if (!touches.empty()) {
            for (const Engine::UI::PointerSample& touch : touches) {
                if (_Hits(touch.position, *mark)) {
                    hit = true;
                    break;
                }
            }
        } else {
            const Engine::Vector3 mouse = Engine::Input::mousePosition();
            hit = _Hits({mouse.x, mouse.y}, *mark);
        }
        if (hit) {
            // The loop goes on after a hit, so with two marks touched at once the later one in the
            // list stays selected.
            SetCurrentValue(static_cast<unsigned int>(i));
        }
    }
}

bool SliderParamB::_Hits(const Engine::Vector2& point, const Engine::RectTransform& mark) {
    Engine::UI::EventSystem* system = Engine::UI::EventSystem::current();
    if (system == nullptr) {
        return false;
    }
    Engine::UI::PointerEventData pointer(system);
    pointer.pressPosition = point;
    pointer.position = point;
    // The result list is a member so that its storage can be reused across the many calls a held
    // pointer causes.
    _raycasts.clear();
    system->RaycastAll(pointer, _raycasts);
    const Engine::Transform* own = transform();
    // Walks the results from the front. Parts of this slider, such as its handle, and children of
    // the mark are passed over, so they do not hide the mark behind them.
    for (const Engine::UI::RaycastResult& result : _raycasts) {
        Engine::GameObject* object = result.gameObject.get();
        if (object == nullptr) {
            continue;
        }
        if (object == mark.gameObject()) {
            return true;
        }
        // Something above the mark that is not part of this slider covers it.
        if (!object->transform()->IsChildOf(own) && !object->transform()->IsChildOf(&mark)) {
            return false;
        }
    }
    return false;
}

} // namespace ORVANE::GameUI::Global::Components
