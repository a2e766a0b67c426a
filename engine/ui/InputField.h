#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {

class Graphic;
class Image;
class Text;

// A single-line text entry. Pressing it starts editing (the platform is asked for text input); typed text goes in
// at the caret, Backspace and Delete remove, Left, Right, Home and End move the caret. Return ends the editing,
// Escape ends it with the text as it was when editing started; so does pressing elsewhere (which keeps the text).
// onValueChanged runs with every change of the text, onEndEdit with the text when editing ends. characterLimit
// counts UTF-16 units (0: no limit). Line breaks are not taken.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    using OnChangeEvent = UIEvent<const std::string&>;
    using EndEditEvent = UIEvent<const std::string&>;

    const std::string& text() const { return _text; }
    // Sets the text (cut to the limit, line breaks removed) and runs onValueChanged when it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    Text* textComponent() const { return _textComponent.get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return _placeholder.get(); }
    void SetPlaceholder(Graphic* placeholder);
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    float caretBlinkRate() const { return _caretBlinkRate; }
    void SetCaretBlinkRate(float rate) { _caretBlinkRate = rate; }
    int caretWidth() const { return _caretWidth; }
    void SetCaretWidth(int width) { _caretWidth = width; }

    OnChangeEvent& onValueChanged() { return _onValueChanged; }
    EndEditEvent& onEndEdit() { return _onEndEdit; }

    bool isFocused() const { return _focused; }
    // Caret position in UTF-16 units.
    int caretPosition() const;
    void SetCaretPosition(int position);

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Apply(std::string text, bool notify);
    void Insert(const std::string& typed);
    void UpdateLabel();
    void UpdateCaret();
    int CaretFromScreenPoint(const Vector2& screenPoint);
    void EndEdit(bool canceled);

    std::string _text;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    Ref<Image> _caret;
    int _characterLimit = 0;
    float _caretBlinkRate = 0.85f;
    int _caretWidth = 2;
    // Caret position in code points.
    int _caret32 = 0;
    bool _focused = false;
    std::string _originalText;
    double _blinkStart = 0.0;
    OnChangeEvent _onValueChanged;
    EndEditEvent _onEndEdit;
};

} // namespace Engine::UI
