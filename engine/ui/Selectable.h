#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine::UI {

class Graphic;

// The colours of a selectable's states, multiplied by colorMultiplier and faded to over fadeDuration seconds.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    static ColorBlock defaultColorBlock() { return {}; }
};

// The base of widgets that take input (buttons, sliders, input fields): interactable, and a tint of its target
// graphic by state (normal, highlighted, pressed, selected, disabled). It takes no input while not interactable,
// which includes a canvas group above it that is not interactable.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    Transition transition() const { return _transition; }
    void SetTransition(Transition transition) { _transition = transition; }
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void SetTargetGraphic(Graphic* graphic);

    // Interactable itself and allowed by the canvas groups above.
    virtual bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // Makes this the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    Selectable() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Shows a state (the colour tint); instant skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void RefreshState(bool instant);

    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }
    bool hasSelection() const { return _hasSelection; }

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    SelectionState _shownState = SelectionState::Normal;
    bool _stateShown = false;
};

} // namespace Engine::UI
