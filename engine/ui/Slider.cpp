/*
 * Turns presses and drags into a value, and the value into anchors of a fill and a handle. Input
 * goes from UpdateDrag through SetNormalizedValue to Set, which clamps, stores, updates the
 * visuals and then notifies; a change of range or whole numbers goes through Set as well.
 * UpdateVisuals works from stored state alone, so it can be repeated after any change. A press
 * comes before its drags, since it decides the grab offset they subtract.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::UI {
namespace {

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
    // Set returns early when the value still fits the new range, yet its fraction of the range may
    // have changed, so the visuals are updated here regardless.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // std::clamp needs low <= high, and minValue may be the larger one: 10 and 0 become 0 and 10
    // here.
    float low = std::min(_minValue, _maxValue);
    float high = std::max(_minValue, _maxValue);
    float clamped = std::clamp(value, low, high);
    return _wholeNumbers ? Mathf::Round(clamped) : clamped;
}

float Slider::value() const {
    return _wholeNumbers ? Mathf::Round(_value) : _value;
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so the slider shows as 0.
    if (Mathf::Approximately(_minValue, _maxValue)) {
        return 0.0f;
    }
    return Mathf::InverseLerp(_minValue, _maxValue, value());
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(_minValue, _maxValue, value));
}

void Slider::Set(float input, bool sendCallback) {
    float newValue = ClampValue(input);
    if (_value == newValue) {
        return;
    }
    // Stored before the callback runs, so a listener that reads value() sees the new one.
    _value = newValue;
    UpdateVisuals();
    if (sendCallback) {
        _onValueChanged.Invoke(newValue);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(_value, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float normalized = normalizedValue();
    int a = axis();
    if (RectTransform* fill = _fillRect.get()) {
        Vector2 anchorMin = Vector2::zero();
        Vector2 anchorMax = Vector2::one();
        // A Filled image keeps full anchors and is cut by its fill amount; otherwise the rect
        // itself is stretched. At 0.25, LeftToRight sets anchorMax.x to 0.25 and RightToLeft sets
        // anchorMin.x to 0.75.
        auto* image = fill->gameObject()->GetComponent<Image>();
        if (image != nullptr && image->type() == Image::Type::Filled) {
            image->SetFillAmount(normalized);
        } else if (reverseValue()) {
            Axis(anchorMin, a) = 1.0f - normalized;
        } else {
            Axis(anchorMax, a) = normalized;
        }
        if (!(fill->anchorMin() == anchorMin)) {
            fill->SetAnchorMin(anchorMin);
        }
        if (!(fill->anchorMax() == anchorMax)) {
            fill->SetAnchorMax(anchorMax);
        }
    }
    if (RectTransform* handle = _handleRect.get()) {
        Vector2 anchorMin = Vector2::zero();
        Vector2 anchorMax = Vector2::one();
        float position = reverseValue() ? 1.0f - normalized : normalized;
        Axis(anchorMin, a) = position;
        Axis(anchorMax, a) = position;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

RectTransform* Slider::clickRect() const {
    // The handle's parent wins over the fill's. The cast yields null for a parent that is not a
    // RectTransform, and UpdateDrag then does nothing.
    if (RectTransform* handle = _handleRect.get(); handle != nullptr && handle->parent() != nullptr) {
        return dynamic_cast<RectTransform*>(handle->parent());
    }
    if (RectTransform* fill = _fillRect.get(); fill != nullptr && fill->parent() != nullptr) {
        return dynamic_cast<RectTransform*>(fill->parent());
    }
    return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = clickRect();
    if (area == nullptr) {
        return;
    }
    Rect rect = area->rect();
    float size = Axis(rect.size(), axis());
    if (size <= 0.0f) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, local)) {
        return;
    }
    local -= rect.position();
    // With size 200, a point 50 from the rect's start and an offset of 10, the fraction is 0.2,
    // which becomes 0.8 when reversed.
    float fraction = Mathf::Clamp01((Axis(local - _offset, axis())) / size);
    SetNormalizedValue(reverseValue() ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    Selectable::OnPointerDown(eventData);
    _offset = Vector2::zero();
    RectTransform* handle = _handleRect.get();
    if (handle != nullptr && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position)) {
        // Grabbing the handle keeps it where the finger took it.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, local)) {
            // Measured from the handle's own origin; UpdateDrag subtracts it, so the value does
            // not jump on the first drag.
            _offset = local;
        }
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

} // namespace Engine::UI
