#pragma once

namespace ORVANE::Data {

// A custom easing curve of a chart, addressed by TrackEvent::CustomEasingIndex.
class CustomEasingData {
public:
    virtual ~CustomEasingData() = default;
    // The curve at progress x.
    virtual float Evaluate(float x) const = 0;
    // The curve at time / duration.
    virtual float Evaluate(float time, float duration) const = 0;
};

} // namespace ORVANE::Data
