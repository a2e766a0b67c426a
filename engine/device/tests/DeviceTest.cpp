/*
 * Checks the device classes through their public calls: the machine facts, the screen values and
 * the haptics record. Screen and Haptics keep process-wide state, so the tests count on starting
 * from defaults, such as a size of 1920 x 1080 and an empty record.
 */
#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "engine/device/Haptics.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"

using namespace Engine;

namespace {

TEST(SystemInfoTest, DeviceModelFromSettingOrMachine) {
    // The result differs between machines, but the "PC" fallback means it cannot be empty.
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    Config::Set("DeviceModel", "Test Rig");
    EXPECT_EQ(SystemInfo::deviceModel(), "Test Rig");
}

TEST(SystemInfoTest, UniqueIdentifierIsAStableHexDigestOfTheMachineId) {
    std::string id = SystemInfo::deviceUniqueIdentifier();
    // A SHA-1 digest has 20 bytes, each written as two digits.
    EXPECT_EQ(id.size(), 40u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    std::string a = SystemInfo::IdentifierFromMachineId("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(a, SystemInfo::IdentifierFromMachineId("0123456789abcdef0123456789abcdef"));
    // The ids differ in the last digit alone, which must be enough to change the result.
    EXPECT_NE(a, SystemInfo::IdentifierFromMachineId("0123456789abcdef0123456789abcdee"));
    // The machine id's own digits must not show through in the identifier.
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
    // The safe area follows the size set above rather than the default one.
    Rect safe = Screen::safeArea();
    EXPECT_EQ(safe.x, 0);
    EXPECT_EQ(safe.y, 0);
    EXPECT_EQ(safe.width, 800);
    EXPECT_EQ(safe.height, 600);
}

TEST(HapticsTest, DesktopHasNoneButRecordsEveryContinuousHaptic) {
    Haptics::SetEnabled(true);
    EXPECT_FALSE(Haptics::isSupported());
    // Switched on but not supported: recorded with `vibrated` false.
    Haptics::PlayContinuous(1, 1, 0.1f);

    Haptics::UseRecorder();
    EXPECT_TRUE(Haptics::isSupported());
    Haptics::PlayContinuous(0.5f, 0.25f, 0.05f);
    // The recorder stays on, so the last haptic tests the switch by itself.
    Haptics::SetEnabled(false);
    Haptics::PlayContinuous(0.75f, 0.5f, 1);
    auto played = Haptics::played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(Haptics::playedCount(), 3u);
    EXPECT_EQ(played[0].duration, 0.1f);
    EXPECT_FALSE(played[0].vibrated); // the desktop: nothing vibrates
    EXPECT_EQ(played[1].intensity, 0.5f);
    EXPECT_EQ(played[1].sharpness, 0.25f);
    EXPECT_EQ(played[1].duration, 0.05f);
    EXPECT_TRUE(played[1].vibrated);
    EXPECT_EQ(played[2].intensity, 0.75f);
    EXPECT_FALSE(played[2].vibrated); // switched off
}

TEST(HapticsTest, TheRecordKeepsTheLatestHapticsInOrder) {
    const std::size_t extra = 5;
    for (std::size_t i = 0; i < Haptics::kRecordCapacity + extra; ++i) {
        // The duration carries the call's index. After 4101 calls the first five are overwritten,
        // so the oldest kept is 5 and the newest 4100, both exact as floats.
        Haptics::PlayContinuous(0, 0, static_cast<float>(i));
    }
    auto played = Haptics::played();
    ASSERT_EQ(played.size(), Haptics::kRecordCapacity);
    EXPECT_EQ(Haptics::playedCount(), Haptics::kRecordCapacity + extra);
    EXPECT_EQ(played.front().duration, static_cast<float>(extra));
    EXPECT_EQ(played.back().duration, static_cast<float>(Haptics::kRecordCapacity + extra - 1));
}

} // namespace
