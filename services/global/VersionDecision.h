#pragma once

#include <string>

#include "online/SuccessFlag.h"

namespace ORVANE::Global {

// Which popup the launch version check shows.
enum class VersionPopup {
    None,     // the build is the latest or newer
    Failed,   // a version code could not be read ("basic.update.failedpopup")
    Optional, // a newer build exists ("basic.needupdate.tip", two buttons)
    Forced,   // this build may no longer be played ("basic.have2update.tip", shown again after every press)
};

// What the launch check decides from this build's number and the published latest and minimum version codes
// (A*1,000,000 + B*10,000 + C*100 + D; below 1,000,000 means none was obtained). Pure: the check itself reads the
// codes and shows the popup.
struct VersionDecision {
    // Success: the check ran; Target: this build may be played.
    Network::SuccessFlag<bool> Result;
    VersionPopup Popup = VersionPopup::None;
    // The latest version as "A.B.C(code)" for the update popups; empty otherwise.
    std::string VersionText;

    static VersionDecision Decide(int buildIndex, int latest, int minimum);
    // A version code shown as "A.B.C(code)".
    static std::string FormatVersion(int code);
    // "none", "failed", "optional" or "forced".
    static const char* PopupName(VersionPopup popup);
};

} // namespace ORVANE::Global
