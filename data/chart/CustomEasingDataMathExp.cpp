/*
 * Evaluates a sampled easing curve by handing its samples to CustomEasingUtility.
 */
#include "data/chart/CustomEasingDataMathExp.h"

#include "data/chart/CustomEasingUtility.h"

namespace ORVANE::Data {

float CustomEasingDataMathExp::Evaluate(float x) const {
    if (!CurrentData) {
        return x;
    }
    return Utils::CustomEasingUtility::Evaluate(*CurrentData, x);
}

float CustomEasingDataMathExp::Evaluate(float time, float duration) const {
    if (duration < 0) {
        return 0;
    }
    if (!CurrentData) {
        return time / duration;
    }
    // This clamps time / duration to [0, 1], unlike the identity above, which can leave that
    // range.
    return Utils::CustomEasingUtility::Evaluate(*CurrentData, time, duration);
}

} // namespace ORVANE::Data
