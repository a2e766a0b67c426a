#pragma once

namespace ORVANE::GameUI::Global {

// The tuning of the shared screens, in one place: cover times, the clips that play while the covers come and go,
// the touch effect, and where their canvases sort (above every screen canvas, the popup above the covers).
struct GlobalUIValues {
    // The loading cover: in before the load starts, the least time it shows after, out after the activation; its
    // "IN" and "OUT" clips have the same lengths.
    static constexpr float loadingTimeIn = 0.4f;
    static constexpr float loadingDuration = 1.0f;
    static constexpr float loadingTimeOut = 0.4f;
    // The level card's "IN" and "OUT" clips, which the card's fixed waits match.
    static constexpr float cardClip = 0.75f;

    // The touch effect: 8 frames over 0.4 s, 8 grid units across.
    static constexpr int clickFXFrameLength = 7;
    static constexpr float clickFXDuringTime = 0.4f;
    static constexpr float clickFXSize = 192.0f;

    static constexpr int coverSortingOrder = 30000;
    static constexpr int popupSortingOrder = 30100;
    // Touch effects show over everything, the popup included.
    static constexpr int clickFXSortingOrder = 30200;
};

} // namespace ORVANE::GameUI::Global
