#pragma once

namespace ORVANE::Gameplay::Managers {

// How the touch being judged reached a track.
enum class TrackTouchMark : int {
    None = 0,
    Outside = 1, // the touch hit the outer judge area only
    Inside = 2,  // the touch hit the inner area, or reached the track through a judgement binding
};

} // namespace ORVANE::Gameplay::Managers
