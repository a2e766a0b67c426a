/*
 * Decides whether a group of unlock conditions passes and takes its costs in one go. ExecuteLogics
 * runs all checks against a shared AfterCheck, which gathers the payments, and invokes it only
 * once the whole group has passed. The texts number the conditions the same way in the failure
 * message and in the full description.
 */
#include "services/global/UnlockLogicGroup.h"

#include "services/language/LanguageManager.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Global {
namespace {

using Language::LanguageManager;

std::string NotAble(const std::string& numbers) {
    return LanguageManager::TranslateFormat("unlocklogic.message.logicnotable", numbers);
}

} // namespace

bool UnlockLogicGroup::ExecuteLogics(std::string& failedMessage) const {
    failedMessage.clear();
    if (logics.empty()) {
        return false;
    }
    UnlockLogic::AfterCheck afterCheck;
    if (logics.size() == 1) {
        if (!logics[0].CheckLogic(afterCheck)) {
            failedMessage = NotAble(GetConditionNumber(0));
            return false;
        }
    } else {
        // Starts from the value that leaves the result to the conditions: true for AND, false for
        // OR.
        bool passed = allAnd;
        std::string failed;
        for (std::size_t i = 0; i < logics.size(); ++i) {
            // There is no early exit, so the message can name each failed condition and an OR
            // group queues each cost that holds.
            const bool holds = logics[i].CheckLogic(afterCheck);
            passed = allAnd ? passed && holds : passed || holds;
            if (!holds) {
                failed += (failed.empty() ? "" : ", ") + GetConditionNumber(static_cast<int>(i));
            }
        }
        if (!passed) {
            failedMessage = NotAble(failed);
            return false;
        }
    }
    // The failing returns above leave without this call, which discards the queued payments.
    afterCheck.Invoke();
    return true;
}

std::string UnlockLogicGroup::GetConditionNumber(int index) {
    std::string circled;
    // U+2460 is ① and the circled numbers run to ⑳, so indexes 0 to 19 give the intended sign.
    Utils::Tools::UnicodeText::Append(circled, static_cast<char32_t>(0x2460 + index));
    return LanguageManager::TranslateFormat("unlocklogic.message.logicwithnumber", circled);
}

std::string UnlockLogicGroup::ToString() const {
    std::string text;
    const std::string joint = LanguageManager::Translate(allAnd ? "basic.and" : "basic.or");
    for (std::size_t i = 0; i < logics.size(); ++i) {
        if (i > 0) {
            text += joint + "\n";
        }
        text += GetConditionNumber(static_cast<int>(i)) + ": " + logics[i].ToString() + "\n";
    }
    return text;
}

} // namespace ORVANE::Global
