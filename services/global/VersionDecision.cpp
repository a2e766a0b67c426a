/*
 * Turns three version numbers into the launch check's outcome: whether the build may be played,
 * which popup to show and the version text for it.
 */
#include "services/global/VersionDecision.h"

#include "engine/core/Format.h"

namespace ORVANE::Global {
namespace {

constexpr int kLowestCode = 1000000;

} // namespace

VersionDecision VersionDecision::Decide(int buildIndex, int latest, int minimum) {
    VersionDecision decision;
    // Tested first, because a minimum of 0 would otherwise let any build pass as playable.
    if (latest < kLowestCode || minimum < kLowestCode) {
        decision.Popup = VersionPopup::Failed;
        decision.Result = Network::SuccessFlag<bool>(false);
        return decision;
    }
    if (buildIndex < latest) {
        decision.VersionText = FormatVersion(latest);
        // With latest 1030000 and minimum 1020500, build 1020300 is Forced and build 1020500 is
        // Optional.
        decision.Popup = buildIndex < minimum ? VersionPopup::Forced : VersionPopup::Optional;
    }
    decision.Result = Network::SuccessFlag<bool>(true, buildIndex >= minimum);
    return decision;
}

std::string VersionDecision::FormatVersion(int code) {
    // 1020304 becomes "1.2.3(1020304)"; the last two digits show only inside the brackets.
    return Engine::Format("{0}.{1}.{2}({3})", code / 1000000, (code % 1000000) / 10000, (code % 10000) / 100, code);
}

const char* VersionDecision::PopupName(VersionPopup popup) {
    switch (popup) {
    case VersionPopup::Failed:
        return "failed";
    case VersionPopup::Optional:
        return "optional";
    case VersionPopup::Forced:
        return "forced";
    case VersionPopup::None:
        break;
    }
    return "none";
}

} // namespace ORVANE::Global
