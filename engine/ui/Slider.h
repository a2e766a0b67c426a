#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

// A value between minValue and maxValue, shown by a fill (stretched, or filled when it is a Filled image) and a
// handle, and set by pressing or dragging along the slider. onValueChanged runs with every new value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using SliderEvent = UIEvent<float>;

    RectTransform* fillRect() const { return _fillRect.get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return _handleRect.get(); }
    void SetHandleRect(RectTransform* rect);
    Direction direction() const { return _direction; }
    void SetDirection(Direction direction);
    float minValue() const { return _minValue; }
    void SetMinValue(float value);
    float maxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);

    float value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    SliderEvent& onValueChanged() { return _onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void Set(float value, bool sendCallback);

private:
    float ClampValue(float value) const;
    int axis() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1; }
    bool reverseValue() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    RectTransform* clickRect() const;

    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Vector2 _offset;
    SliderEvent _onValueChanged;
};

} // namespace Engine::UI
