#pragma once

#include <optional>
#include <vector>

#include "data/chart/CustomEasingData.h"

namespace ORVANE::Data {

// A custom curve given by evenly spaced samples (128 from a chart). Without CurrentData it is the identity.
class CustomEasingDataMathExp : public CustomEasingData {
public:
    std::optional<std::vector<float>> CurrentData;

    float Evaluate(float x) const override;
    float Evaluate(float time, float duration) const override;
};

} // namespace ORVANE::Data
