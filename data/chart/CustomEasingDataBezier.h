#pragma once

#include <optional>

#include "data/chart/CustomEasingData.h"
#include "data/chart/CustomEasingUtility.h"

namespace ORVANE::Data {

// A custom curve given as a cubic Bezier easing. Without CurrentData it is the identity.
class CustomEasingDataBezier : public CustomEasingData {
public:
    std::optional<Utils::CustomEasingUtility::BezierData> CurrentData;

    float Evaluate(float x) const override;
    float Evaluate(float time, float duration) const override;
};

} // namespace ORVANE::Data
