#include "data/chart/EaseUtility.h"

#include "engine/tween/Ease.h"

namespace ORVANE::Utils {
namespace {

float Curve(EaseUtility::Ease easeType, float x) {
    // The tween engine evaluates the same curves with the same 32-bit constants and branches.
    return ::Engine::EaseEvaluate(easeType, x);
}

} // namespace

float EaseUtility::Evaluate(Ease easeType, float time, float duration) {
    const float x = time / duration;
    if (x < 0) {
        return 0;
    }
    if (x > 1) {
        return 1;
    }
    return Curve(easeType, x);
}

float EaseUtility::Evaluate(Ease easeType, float time, float duration, float startRange, float endRange) {
    if (duration <= 0) {
        return 0;
    }
    if (easeType == Ease::Linear || (startRange <= 0 && endRange >= 1) || endRange - startRange <= 0) {
        return Evaluate(easeType, time, duration);
    }
    const float a = Evaluate(easeType, startRange, 1);
    const float b = Evaluate(easeType, endRange, 1);
    if (b - a == 0) {
        // The part is flat: no eased progress exists, so the event moves linearly instead of dividing by zero.
        return Evaluate(Ease::Linear, time, duration);
    }
    return (Evaluate(easeType, duration * startRange + (endRange - startRange) * time, duration) - a) / (b - a);
}

float EaseUtility::EaseOutBounce(float value) {
    return ::Engine::EaseOutBounce(value);
}

} // namespace ORVANE::Utils
