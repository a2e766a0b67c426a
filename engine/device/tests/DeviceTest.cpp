#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "engine/device/Haptics.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"

using namespace Engine;

namespace {

TEST(SystemInfoTest, DeviceModelFromSettingOrMachine) {
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    Config::Set("DeviceModel", "Test Rig");
    EXPECT_EQ(SystemInfo::deviceModel(), "Test Rig");
}

TEST(SystemInfoTest, UniqueIdentifierIsAStableHexDigestOfTheMachineId) {
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 40u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    std::string a = SystemInfo::IdentifierFromMachineId("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(a, SystemInfo::IdentifierFromMachineId("0123456789abcdef0123456789abcdef"));
    EXPECT_NE(a, SystemInfo::IdentifierFromMachineId("0123456789abcdef0123456789abcdee"));
    EXPECT_EQ(a.find("0123456789abcdef"), std::string::npos);
}

TEST(ScreenTest, SizeAndIgnoredMobileSettings) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    Screen::SetSize(800, 600);
    Screen::SetDpi(144);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_EQ(Screen::dpi(), 144);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    Rect safe = Screen::safeArea();
    EXPECT_EQ(safe.x, 0);
    EXPECT_EQ(safe.y, 0);
    EXPECT_EQ(safe.width, 800);
    EXPECT_EQ(safe.height, 600);
}

TEST(HapticsTest, DesktopHasNoneAndTheRecorderKeepsWhatPlayed) {
    Haptics::SetEnabled(true);
    EXPECT_FALSE(Haptics::isSupported());
    Haptics::PlayContinuous(1, 1, 0.1f);
    EXPECT_TRUE(Haptics::played().empty());

    Haptics::UseRecorder();
    EXPECT_TRUE(Haptics::isSupported());
    Haptics::PlayContinuous(0.5f, 0.25f, 0.05f);
    Haptics::SetEnabled(false);
    Haptics::PlayContinuous(1, 1, 1);
    auto played = Haptics::played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].intensity, 0.5f);
    EXPECT_EQ(played[0].sharpness, 0.25f);
    EXPECT_EQ(played[0].duration, 0.05f);
}

} // namespace
