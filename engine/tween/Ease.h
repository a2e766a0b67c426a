#pragma once

namespace Engine {

// The easing kinds of tweens and chart events (the numbers are stored in charts).
enum class Ease {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InElastic = 22,
    OutElastic = 23,
    InOutElastic = 24,
    InBack = 25,
    OutBack = 26,
    InOutBack = 27,
    InBounce = 28,
    OutBounce = 29,
    InOutBounce = 30,
};

// The eased progress at t, for t from 0 to 1 (the standard curve of each kind, in 32-bit floats). Below 0 gives 0,
// above 1 gives 1; a number that names no kind is linear. Back and elastic kinds overshoot inside the range.
float EaseEvaluate(Ease ease, float t);

// The bounce that the bounce kinds are made of.
float EaseOutBounce(float t);

} // namespace Engine
