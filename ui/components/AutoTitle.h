#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Text;
}

namespace ORVANE::GameUI::Global::Components {

// Letter-spaces a title: its text shows the title's characters with a rich-text space of `size` between each two.
// Written every frame; an unchanged string costs the text nothing.
class AutoTitle : public Engine::Behaviour {
public:
    std::string title;
    int size = 0;

    const std::string& Title() const { return title; }
    void SetTitle(std::string value);
    int Size() const { return size; }
    void SetSize(int value);
    // The text on the same object (found on first use).
    Engine::UI::Text* Text();

    // The spaced string of a title.
    static std::string Spaced(std::string_view title, int size);

protected:
    void Awake() override;
    void Update() override;

private:
    void _Build();

    Engine::Ref<Engine::UI::Text> _text;
};

} // namespace ORVANE::GameUI::Global::Components
