#pragma once

#include <string>

namespace ORVANE::Global {

// One unlock condition authored in the content: a figure of the player compared with a value, or a cost paid in a
// currency.
class UnlockLogic {
public:
    enum class LogicType : int { NumericalReached = 0, NumericalCost = 1 };
    enum class ComparisonType : int {
        Equals = 0,
        LessThan = 1,
        OverThan = 2,
        LessThanOrEquals = 3,
        OverThanOrEquals = 4,
        IsTrue = 5,
        IsFalse = 6,
    };

    LogicType logic = LogicType::NumericalReached;
    std::string target; // "Prism", "Fluidium", "Exp", "MirrorLevel" or "MirrorRank"
    ComparisonType comparison = ComparisonType::Equals;
    std::string value; // a decimal integer; text that does not parse counts 0
};

} // namespace ORVANE::Global
