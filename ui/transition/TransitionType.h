#pragma once

namespace ORVANE::GameUI::Global::Transition {

// How a scene change covers the screen.
enum class TransitionType {
    Loading = 0,    // a loading picture with a tip
    Gameplay = 1,   // the level card while the level is prepared
    ColorBlack = 2, // a fade through black
    ColorWhite = 3, // a fade through white
};

} // namespace ORVANE::GameUI::Global::Transition
