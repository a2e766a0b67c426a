#pragma once

namespace ORVANE::Gameplay::Managers {

// The judgement of one note.
enum class HitAccuracy : int {
    Precise = 0,
    Great = 1,
    Blur = 2,
    Miss = 3,
};

} // namespace ORVANE::Gameplay::Managers
