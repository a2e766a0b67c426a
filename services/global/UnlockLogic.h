#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ORVANE::Global {

// One unlock condition authored in the content: a figure of the player compared with a value, or a cost paid in a
// currency. Figures come from GlobalNumericalSystem and GlobalResultSave; texts from the language tables.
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

    // The payments of the cost conditions of one group that held, in condition order, and what they collected per
    // currency so far: a later cost of the same currency holds only when the balance less what was collected before
    // covers it.
    class AfterCheck {
    public:
        // What earlier costs of the group take of the target's balance.
        long long Collected(const std::string& target) const;
        void Add(const std::string& target, int cost, std::function<void()> payment);
        // Runs every payment in order.
        void Invoke() const;
        std::size_t Count() const { return _payments.size(); }

    private:
        std::vector<std::function<void()>> _payments;
        std::map<std::string, long long> _collected;
    };

    // True when the condition holds now. A cost that holds appends its payment to `afterCheck`: when run, it takes
    // the cost from the balance as it stands then (Prism does not go below 0) and saves the currencies.
    bool CheckLogic(AfterCheck& afterCheck) const;
    // The condition's text in the current language; "<UNKNOWN>" for a logic type this build does not know.
    std::string ToString() const;

    // The comparison's own name ("OverThanOrEquals"); the number for a value that is not a member.
    static std::string ComparisonName(ComparisonType comparison);
};

} // namespace ORVANE::Global
