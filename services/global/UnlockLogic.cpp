/*
 * Checks one authored unlock condition against the player's figures and words it for the player.
 * CheckLogic moves no currency itself: a cost that can be met is queued in the AfterCheck passed
 * in, and the balance changes only when Invoke runs. A caller can therefore test a whole group
 * first and pay, or drop the queue, afterwards. Targets are plain strings that select both the
 * figure to read and the language key to show.
 */
#include "services/global/UnlockLogic.h"

#include <cctype>
#include <cmath>

#include "data/chart/ChartNumber.h"
#include "data/records/ObscuredInt.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/GlobalResultSave.h"
#include "services/language/LanguageManager.h"

namespace ORVANE::Global {
namespace {

using Language::LanguageManager;

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a signed char can hold.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

int ParsedValue(const std::string& value) {
    return Utils::ChartNumber::TryParseInt(value).value_or(0);
}

// The balance of a currency that costs can take; false for any other target.
bool Balance(const std::string& target, int& balance) {
    // Names match exactly, case included. On false `balance` keeps its old value, so callers
    // initialise it.
    if (target == "Prism") {
        balance = GlobalNumericalSystem::CurrentPrism();
    } else if (target == "Fluidium") {
        balance = GlobalNumericalSystem::CurrentFluidium();
    } else if (target == "Exp") {
        balance = GlobalNumericalSystem::CurrentExp();
    } else {
        return false;
    }
    return true;
}

// Reads the balance when the payment runs instead of using the one seen by the check, so payments
// chain: from 100, costs of 30 and 50 leave 70, then 20.
void Pay(const std::string& target, int cost) {
    int balance = 0;
    if (!Balance(target, balance)) {
        return;
    }
    const int rest = Data::CustomTypes::ObscuredInt::Subtract(balance, cost);
    if (target == "Prism") {
        GlobalNumericalSystem::SetCurrentPrism(rest);
    } else if (target == "Fluidium") {
        GlobalNumericalSystem::SetCurrentFluidium(rest);
    } else {
        // Only "Exp" can get here, since Balance has turned away every other target.
        GlobalNumericalSystem::SetCurrentExp(rest);
    }
    GlobalNumericalSystem::Save();
}

// The figure a reached condition compares; 0 for an unknown target.
int Figure(const std::string& target) {
    int figure = 0;
    if (Balance(target, figure)) {
        return figure;
    }
    if (target == "MirrorLevel") {
        return GlobalNumericalSystem::CurrentMirrorLevel();
    }
    if (target == "MirrorRank") {
        // The fraction is cut off before comparing, so a rank of 12.9 counts as 12 and satisfies
        // Equals 12.
        return static_cast<int>(std::trunc(GlobalResultSave::GetMirrorRank()));
    }
    return 0;
}

} // namespace

long long UnlockLogic::AfterCheck::Collected(const std::string& target) const {
    // Looks up with find, as operator[] would insert an entry and cannot be used in a const
    // method.
    const auto it = _collected.find(target);
    return it == _collected.end() ? 0 : it->second;
}

void UnlockLogic::AfterCheck::Add(const std::string& target, int cost, std::function<void()> payment) {
    // The first cost of a currency starts from the 0 that operator[] creates.
    _collected[target] += cost;
    _payments.push_back(std::move(payment));
}

void UnlockLogic::AfterCheck::Invoke() const {
    for (const auto& payment : _payments) {
        payment();
    }
}

bool UnlockLogic::CheckLogic(AfterCheck& afterCheck) const {
    switch (logic) {
    case LogicType::NumericalCost: {
        const int cost = ParsedValue(value);
        int balance = 0;
        // A cost must name a currency; "MirrorLevel" and "MirrorRank" can be compared but not paid
        // with, so they fail here.
        if (!Balance(target, balance)) {
            return false;
        }
        // Costs of one group are taken together, so each must be covered by what the earlier ones leave.
        if (static_cast<long long>(balance) - afterCheck.Collected(target) < cost) {
            // With a balance of 100 and 60 already collected, a cost of 50 fails because 40 is
            // left. Nothing is added then, so a later cost of 40 can still hold.
            return false;
        }
        // Target and cost are captured by value, so the queued payment does not depend on this
        // object staying alive.
        afterCheck.Add(target, cost, [target = target, cost] { Pay(target, cost); });
        return true;
    }
    case LogicType::NumericalReached: {
        const int a = Figure(target);
        const int v = ParsedValue(value);
        switch (comparison) {
        case ComparisonType::Equals:
            return a == v;
        case ComparisonType::LessThan:
            return a < v;
        case ComparisonType::OverThan:
            return a > v;
        case ComparisonType::LessThanOrEquals:
            return a <= v;
        case ComparisonType::OverThanOrEquals:
            return a >= v;
        // IsTrue and IsFalse end here: they do not apply to a number, so such a condition does not
        // hold.
        default:
            return false;
        }
    }
    }
    return false;
}

std::string UnlockLogic::ToString() const {
    const std::string targetText = LanguageManager::Translate("basic." + Lower(target));
    switch (logic) {
    case LogicType::NumericalCost:
        return LanguageManager::TranslateFormat("unlocklogic.message.numericalcost", targetText, value);
    case LogicType::NumericalReached:
        // The comparison's key comes from its lowered name, such as
        // "unlocklogic.comparison.overthanorequals", while the value is shown as authored, not as
        // parsed.
        return LanguageManager::TranslateFormat(
            "unlocklogic.message.numericalreached", targetText,
            LanguageManager::Translate("unlocklogic.comparison." + Lower(ComparisonName(comparison))), value);
    }
    return "<UNKNOWN>";
}

// ToString builds language keys from these names, so changing one also changes the key it looks
// up.
std::string UnlockLogic::ComparisonName(ComparisonType comparison) {
    switch (comparison) {
    case ComparisonType::Equals:
        return "Equals";
    case ComparisonType::LessThan:
        return "LessThan";
    case ComparisonType::OverThan:
        return "OverThan";
    case ComparisonType::LessThanOrEquals:
        return "LessThanOrEquals";
    case ComparisonType::OverThanOrEquals:
        return "OverThanOrEquals";
    case ComparisonType::IsTrue:
        return "IsTrue";
    case ComparisonType::IsFalse:
        return "IsFalse";
    }
    return std::to_string(static_cast<int>(comparison));
}

} // namespace ORVANE::Global
