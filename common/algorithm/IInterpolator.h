#pragma once

namespace Tolvex::Common::Algorithm {

// An easing over the unit interval: for a progress k, its eased value F(k), the slope dF/dk and an antiderivative of
// F (with any constant of integration; only differences of it mean anything).
class IInterpolator {
public:
    virtual ~IInterpolator() = default;
    virtual double Map(double k) const = 0;
    virtual double Derivative(double k) const = 0;
    virtual double Integral(double k) const = 0;
};

} // namespace Tolvex::Common::Algorithm
