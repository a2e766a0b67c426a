#include <gtest/gtest.h>

#include <string>

#include "services/global/VersionDecision.h"

using ORVANE::Global::VersionDecision;
using ORVANE::Global::VersionPopup;

TEST(VersionDecisionTest, DecisionTable) {
    struct Case {
        int build, latest, minimum;
        bool success, target;
        VersionPopup popup;
        std::string text;
    };
    const Case cases[] = {
        // A newer build that is not required: the optional popup with the latest version.
        {1000800, 1000900, 1000800, true, true, VersionPopup::Optional, "1.0.9(1000900)"},
        // Latest and minimum both above the build: forced.
        {1000800, 1010000, 1010000, true, false, VersionPopup::Forced, "1.1.0(1010000)"},
        // A code that could not be read.
        {1000800, -1, 1000800, false, false, VersionPopup::Failed, ""},
        {1000800, 1000900, 999999, false, false, VersionPopup::Failed, ""},
        // The build is the latest: no popup; playable when it is not below the minimum.
        {1000800, 1000800, 1000800, true, true, VersionPopup::None, ""},
        {1000800, 1000800, 1000900, true, false, VersionPopup::None, ""},
        // Newer than published.
        {1020304, 1000800, 1000800, true, true, VersionPopup::None, ""},
    };
    for (const Case& c : cases) {
        const VersionDecision decision = VersionDecision::Decide(c.build, c.latest, c.minimum);
        SCOPED_TRACE(std::to_string(c.build) + " " + std::to_string(c.latest) + " " + std::to_string(c.minimum));
        EXPECT_EQ(decision.Result.Success, c.success);
        EXPECT_EQ(decision.Result.Target, c.target);
        EXPECT_EQ(decision.Popup, c.popup);
        EXPECT_EQ(decision.VersionText, c.text);
    }
}

TEST(VersionDecisionTest, VersionTextAndPopupNames) {
    EXPECT_EQ(VersionDecision::FormatVersion(1020304), "1.2.3(1020304)");
    EXPECT_EQ(VersionDecision::FormatVersion(9999999), "9.99.99(9999999)");
    EXPECT_STREQ(VersionDecision::PopupName(VersionPopup::None), "none");
    EXPECT_STREQ(VersionDecision::PopupName(VersionPopup::Failed), "failed");
    EXPECT_STREQ(VersionDecision::PopupName(VersionPopup::Optional), "optional");
    EXPECT_STREQ(VersionDecision::PopupName(VersionPopup::Forced), "forced");
}
