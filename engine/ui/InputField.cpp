/*
 * Edits one line of text and shows it, with a caret, through a Text label. The text is kept as
 * UTF-8 and the caret as an index in code points, while the limit and the public caret position
 * count UTF-16 units, so the methods convert between them. Selecting or clicking the field starts
 * editing, OnUpdateSelected then applies each frame's typed text and keys, and EndEdit closes the
 * session. The caret index has to stay between 0 and the text's length, because Insert uses it
 * unchecked.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/Utf8.h"

namespace Engine::UI {
namespace {

std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (size_t pos = 0; pos < text.size();) {
        out.push_back(Utf8::Next(text, pos));
    }
    return out;
}

std::string Encode(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        Utf8::Append(out, c);
    }
    return out;
}

// Refuses control characters, among them tab and line breaks. Return and Backspace are handled as
// keys in OnUpdateSelected, not as text.
bool Accepts(char32_t c) {
    return c >= 0x20 && c != 0x7F;
}

// Counts the first `count` code points, or all when the text is shorter. A code point above 0xFFFF
// takes two units, so an "a" and an emoji make 3.
int Units(const std::u32string& text, size_t count) {
    int units = 0;
    for (size_t i = 0; i < count && i < text.size(); ++i) {
        units += Utf8::Utf16Units(text[i]);
    }
    return units;
}

} // namespace

void InputField::SetText(const std::string& text) {
    Apply(text, true);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    Apply(text, false);
}

void InputField::Apply(std::string text, bool notify) {
    std::u32string decoded = Decode(text);
    std::u32string kept;
    int units = 0;
    for (char32_t c : decoded) {
        if (!Accepts(c)) {
            continue;
        }
        int add = Utf8::Utf16Units(c);
        // Stops at the first character that does not fit, rather than skipping it: with a limit of
        // 3, "ab", an emoji and "c" leave "ab".
        if (_characterLimit > 0 && units + add > _characterLimit) {
            break;
        }
        units += add;
        kept.push_back(c);
    }
    std::string clean = Encode(kept);
    if (clean == _text) {
        return;
    }
    _text = std::move(clean);
    _caret32 = std::min(_caret32, static_cast<int>(kept.size()));
    UpdateLabel();
    if (notify) {
        _onValueChanged.Invoke(_text);
    }
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    if (text != nullptr) {
        // With rich text, typed tags would act as markup instead of showing, and the laid out
        // characters might no longer match the text by index, which the caret relies on.
        text->SetSupportRichText(false);
    }
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = std::max(0, limit);
    Apply(_text, true);
}

int InputField::caretPosition() const {
    return Units(Decode(_text), static_cast<size_t>(_caret32));
}

void InputField::SetCaretPosition(int position) {
    std::u32string decoded = Decode(_text);
    int units = 0;
    int index = 0;
    // A position below 0 gives the start, one past the end gives the end, and one between the two
    // units of a character lands after it.
    while (index < static_cast<int>(decoded.size()) && units < position) {
        units += Utf8::Utf16Units(decoded[static_cast<size_t>(index)]);
        ++index;
    }
    _caret32 = index;
    _blinkStart = Time::unscaledTimeAsDouble();
}

void InputField::UpdateLabel() {
    if (Text* label = _textComponent.get()) {
        label->SetText(_text);
    }
    if (Graphic* placeholder = _placeholder.get()) {
        placeholder->SetEnabled(_text.empty());
    }
}

void InputField::ActivateInputField() {
    // Does nothing while already editing, so OnSelect and OnPointerClick can both call it for one
    // press without replacing _originalText.
    if (_focused || !isActiveAndEnabled() || !IsInteractable() || _textComponent.get() == nullptr) {
        return;
    }
    _focused = true;
    _originalText = _text;
    _caret32 = static_cast<int>(Decode(_text).size());
    _blinkStart = Time::unscaledTimeAsDouble();
    UIInput::SetTextInputWanted(true);
    UpdateCaret();
}

void InputField::DeactivateInputField() {
    if (_focused) {
        EndEdit(false);
    }
}

void InputField::EndEdit(bool canceled) {
    if (canceled) {
        Apply(_originalText, true);
    }
    // Cleared before onEndEdit runs, so a listener that deactivates or disables the field does not
    // end the editing a second time.
    _focused = false;
    UIInput::SetTextInputWanted(false);
    UpdateCaret();
    _onEndEdit.Invoke(_text);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    // Read before the base call, so focus gained during that call does not count. The press that
    // starts editing leaves the caret at the end, where ActivateInputField puts it; a press during
    // editing moves it.
    bool hadFocus = _focused;
    Selectable::OnPointerDown(eventData);
    if (hadFocus) {
        _caret32 = CaretFromScreenPoint(eventData.position);
        _blinkStart = Time::unscaledTimeAsDouble();
    }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    // EndEdit leaves the selection alone, so after Return the field can still be selected, and a
    // click is what starts editing again.
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::Insert(const std::string& typed) {
    std::u32string text = Decode(_text);
    int units = Units(text, text.size());
    bool changed = false;
    for (size_t pos = 0; pos < typed.size();) {
        char32_t c = Utf8::Next(typed, pos);
        if (!Accepts(c)) {
            continue;
        }
        int add = Utf8::Utf16Units(c);
        if (_characterLimit > 0 && units + add > _characterLimit) {
            break;
        }
        text.insert(text.begin() + _caret32, c);
        ++_caret32;
        units += add;
        changed = true;
    }
    if (changed) {
        _text = Encode(text);
        UpdateLabel();
        _onValueChanged.Invoke(_text);
    }
}

void InputField::OnUpdateSelected(BaseEventData&) {
    if (!_focused) {
        return;
    }
    const UIInputFrame& input = UIInput::Current();
    // Text goes in before the keys, so a letter typed in the same frame as Return is kept.
    if (!input.text.empty()) {
        Insert(input.text);
        _blinkStart = Time::unscaledTimeAsDouble();
    }
    for (UIKey key : input.keysDown) {
        // Return, Escape or a listener may have ended the editing, and the frame's remaining keys
        // are then dropped. The text is decoded again for each key because the one before may have
        // changed it.
        if (!_focused) {
            break;
        }
        std::u32string text = Decode(_text);
        int length = static_cast<int>(text.size());
        switch (key) {
        case UIKey::Backspace:
            if (_caret32 > 0) {
                text.erase(static_cast<size_t>(_caret32 - 1), 1);
                --_caret32;
                _text = Encode(text);
                UpdateLabel();
                _onValueChanged.Invoke(_text);
            }
            break;
        case UIKey::Delete:
            if (_caret32 < length) {
                text.erase(static_cast<size_t>(_caret32), 1);
                _text = Encode(text);
                UpdateLabel();
                _onValueChanged.Invoke(_text);
            }
            break;
        case UIKey::Left:
            _caret32 = std::max(0, _caret32 - 1);
            break;
        case UIKey::Right:
            _caret32 = std::min(length, _caret32 + 1);
            break;
        case UIKey::Home:
            _caret32 = 0;
            break;
        case UIKey::End:
            _caret32 = length;
            break;
        case UIKey::Return:
        case UIKey::KeypadEnter:
            EndEdit(false);
            break;
        case UIKey::Escape:
            EndEdit(true);
            break;
        }
        _blinkStart = Time::unscaledTimeAsDouble();
    }
}

int InputField::CaretFromScreenPoint(const Vector2& screenPoint) {
    Text* label = _textComponent.get();
    if (label == nullptr || label->rectTransform() == nullptr) {
        return _caret32;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(label->rectTransform(), screenPoint, local)) {
        return _caret32;
    }
    TextGenerator& generator = label->cachedTextGeneratorForLayout();
    generator.Populate(_text, label->GetGenerationSettings(label->rectTransform()->rect().size()));
    float x = local.x * label->pixelsPerUnit();
    const auto& characters = generator.characters();
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < characters.size(); ++i) {
        float distance = std::fabs(characters[i].cursorPos.x - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    // From UTF-16 units to code points.
    std::u32string text = Decode(_text);
    int units = 0;
    int index = 0;
    // If the first character takes two units, a best of 1 or 2 gives index 1, so the caret never
    // splits it.
    while (index < static_cast<int>(text.size()) && units < best) {
        units += Utf8::Utf16Units(text[static_cast<size_t>(index)]);
        ++index;
    }
    return index;
}

void InputField::UpdateCaret() {
    Text* label = _textComponent.get();
    if (!_focused || label == nullptr || label->rectTransform() == nullptr) {
        if (Image* caret = _caret.get()) {
            caret->SetEnabled(false);
        }
        return;
    }
    Image* caret = _caret.get();
    if (caret == nullptr) {
        GameObject* object = GameObject::Create("Caret", label->transform());
        object->AddComponent<RectTransform>();
        caret = object->AddComponent<Image>();
        // Presses on the caret have to reach the field behind it.
        caret->SetRaycastTarget(false);
        _caret = caret;
    }
    RectTransform* rect = caret->rectTransform();
    RectTransform* labelRect = label->rectTransform();
    TextGenerator& generator = label->cachedTextGeneratorForLayout();
    generator.Populate(_text, label->GetGenerationSettings(labelRect->rect().size()));
    float scale = label->pixelsPerUnit();
    int units = caretPosition();
    Vector2 cursor;
    float lineHeight = static_cast<float>(label->fontSize()) * 1.25f;
    if (units < generator.characterCount()) {
        cursor = generator.characters()[static_cast<size_t>(units)].cursorPos / scale;
    }
    if (!generator.lines().empty()) {
        lineHeight = static_cast<float>(generator.lines().front().height) / scale;
        cursor.y = generator.lines().front().topY / scale;
    }
    // Cursor positions are relative to the label's pivot, so with both anchors there they serve
    // directly as the anchored position. The bar hangs from the line's top, centred on the cursor.
    rect->SetAnchorMin(labelRect->pivot());
    rect->SetAnchorMax(labelRect->pivot());
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({static_cast<float>(_caretWidth), lineHeight});
    rect->SetAnchoredPosition(cursor);
    Color color = label->color();
    color.a = 1.0f;
    caret->SetColor(color);
    bool visible = true;
    if (_caretBlinkRate > 0.0f) {
        // The rate is blinks per second: 0.85 gives a period of about 1.18 seconds, visible for
        // the first 0.59. Typing and keys reset _blinkStart, so the caret shows right after them.
        // A rate of 0 or less keeps it steady.
        double period = 1.0 / static_cast<double>(_caretBlinkRate);
        double phase = std::fmod(Time::unscaledTimeAsDouble() - _blinkStart, period);
        visible = phase < period / 2.0;
    }
    caret->SetEnabled(visible);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Runs each frame for the blinking and for changes of the label's layout; after editing it
    // keeps the caret hidden.
    if (_focused || _caret) {
        UpdateCaret();
    }
}

void InputField::OnDisable() {
    // Ends the editing first, so the text input request is withdrawn and onEndEdit runs even when
    // the object is switched off in the middle of typing.
    if (_focused) {
        EndEdit(false);
    }
    Selectable::OnDisable();
}

} // namespace Engine::UI
