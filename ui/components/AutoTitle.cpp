/*
 * Puts a sized space between the characters of a title and writes the result to the text on the
 * same object. The setters, waking and the frame update share one build step, so a value written
 * straight to the public fields shows by the next update.
 */
#include "ui/components/AutoTitle.h"

#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace ORVANE::GameUI::Global::Components {

std::string AutoTitle::Spaced(std::string_view title, int size) {
    const std::string space = "<size=" + std::to_string(size) + "> </size>";
    std::string out;
    // Split at code points: a character outside the basic plane stays whole.
    for (size_t pos = 0; pos < title.size();) {
        if (pos > 0) {
            out += space;
        }
        // Next moves pos past the character it reads, which is the loop's only step forward. Three
        // characters get two spaces.
        Engine::UI::Utf8::Append(out, Engine::UI::Utf8::Next(title, pos));
    }
    return out;
}

void AutoTitle::SetTitle(std::string value) {
    title = std::move(value);
    _Build();
}

void AutoTitle::SetSize(int value) {
    size = value;
    _Build();
}

Engine::UI::Text* AutoTitle::Text() {
    if (!_text) {
        _text = GetComponent<Engine::UI::Text>();
    }
    return _text.get();
}

void AutoTitle::Awake() {
    _Build();
}

void AutoTitle::Update() {
    _Build();
}

void AutoTitle::_Build() {
    if (Engine::UI::Text* text = Text()) {
        text->SetText(Spaced(title, size));
    }
}

} // namespace ORVANE::GameUI::Global::Components
