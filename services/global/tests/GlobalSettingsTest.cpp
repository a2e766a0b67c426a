/*
 * Exercises the settings record from three sides: its JSON form, the rounding and limits applied
 * to chart offset and note speed, and the path through the preferences store. Settings live as
 * JSON text under Global_Settings in OrvPrefs; the first CurrentSettings call reads that text,
 * later calls return the same object, and SaveSettings writes it back. The loading tests therefore
 * plant their text before they first ask for the current settings.
 */
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "services/global/GlobalSettings.h"
#include "services/global/OrvPrefs.h"

using ORVANE::Global::GlobalSettings;
using ORVANE::Global::OrvPrefs;

namespace {

nlohmann::ordered_json Stored() {
    // Parses the entry afresh on each call, so a test sees the text as last written and not the
    // cached record. A missing entry makes at() throw.
    return nlohmann::ordered_json::parse(OrvPrefs::CurrentPrefs().JsonDict.at("Global_Settings"));
}

} // namespace

TEST(GlobalSettingsTest, NewRecordSerialisesItsDefaultsInOrder) {
    const nlohmann::ordered_json json = GlobalSettings{};
    // Comparing the whole dump fixes member names, order and number form together. ordered_json
    // keeps insertion order, where the plain json type would sort the keys.
    EXPECT_EQ(json.dump(), "{\"MusicVolume\":1.0,\"HitSoundVolume\":1.0,\"UIVolume\":1.0,\"TargetFrameRate\":120,"
                           "\"ClickSoundResId\":\"Default\",\"DragSoundResId\":\"Default\",\"FlickSoundResId\":"
                           "\"Default\",\"UsingLowResolutionMode\":false,\"UsingUIClickFX\":false,"
                           "\"ChartOffset_TolAudio_Wired_1\":0,\"ChartOffset_TolAudio_Wireless_1\":0,"
                           "\"UsingWireless\":false,\"UsingHaptic\":false,\"UsingNoteHighlight\":true,"
                           "\"GlobalNoteSpeed\":1.0,\"HitFxSize\":1.0,\"DSPBufferSize\":256}");
}

TEST(GlobalSettingsTest, ChartOffsetIsTruncatedAndClamped) {
    struct Case {
        int stored;
        int expected;
    };
    // Offsets are cut to whole tens towards zero and held within -500 to 500: -37 gives -30 rather
    // than -40, 9 gives 0, and 1234 gives 500.
    const Case cases[] = {{37, 30}, {-37, -30}, {1234, 500}, {-999, -500}, {9, 0}, {-9, 0}, {500, 500}, {510, 500}};
    for (const auto& c : cases) {
        GlobalSettings wired;
        wired.ChartOffsetLocalWired = c.stored;
        EXPECT_EQ(wired.ChartOffsetMs(), c.expected) << c.stored;
        GlobalSettings wireless;
        wireless.UsingWireless = true;
        wireless.ChartOffsetLocalWireless = c.stored;
        // 70 is none of the expected results, so reading the wired field while UsingWireless is
        // set would fail.
        wireless.ChartOffsetLocalWired = 70;
        EXPECT_EQ(wireless.ChartOffsetMs(), c.expected) << c.stored;
    }
    GlobalSettings s;
    s.UsingWireless = true;
    s.ChartOffsetLocalWired = 40;
    // The setter stores the value already cut, -15 as -10, and touches just the field that
    // UsingWireless selects; the wired 40 stays.
    s.SetChartOffsetMs(-15);
    EXPECT_EQ(s.ChartOffsetLocalWireless, -10);
    EXPECT_EQ(s.ChartOffsetLocalWired, 40);
    s.SetChartOffsetMs(505);
    EXPECT_EQ(s.ChartOffsetLocalWireless, 500);
    s.UsingWireless = false;
    s.SetChartOffsetMs(-1234);
    EXPECT_EQ(s.ChartOffsetLocalWired, -500);
}

TEST(GlobalSettingsTest, NoteSpeedIsClampedAndFixedTogglesStayOff) {
    GlobalSettings s;
    EXPECT_EQ(s.GlobalNoteSpeed(), 1.0f);
    s.SetGlobalNoteSpeed(0.5f);
    EXPECT_EQ(s.GlobalNoteSpeed(), 1.0f);
    s.SetGlobalNoteSpeed(1.25f);
    EXPECT_EQ(s.GlobalNoteSpeed(), 1.25f);
    // Values that are not finite read as the default, not as NaN or an end of the range.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        // Start from 1.25 so that a setter which merely ignored the bad value would be caught.
        // Plain clamping would also fail, since it turns positive infinity into 1.5.
        s.SetGlobalNoteSpeed(1.25f);
        s.SetGlobalNoteSpeed(bad);
        EXPECT_EQ(s.GlobalNoteSpeed(), 1.0f) << bad;
    }
    s.SetUsingUIClickFX(true);
    s.SetUsingLowResolutionMode(true);
    EXPECT_FALSE(s.UsingUIClickFX());
    EXPECT_FALSE(s.UsingLowResolutionMode());

    // Limits hold for loaded text too: 2.0 reads as 1.5, and a stored true for a fixed toggle
    // still reads false.
    const auto stored = nlohmann::ordered_json::parse(R"({"GlobalNoteSpeed": 2.0, "UsingUIClickFX": true})");
    const GlobalSettings loaded = stored.get<GlobalSettings>();
    EXPECT_EQ(loaded.GlobalNoteSpeed(), 1.5f);
    EXPECT_FALSE(loaded.UsingUIClickFX());
}

TEST(GlobalSettingsTest, LoadsOnceFromTheStoreKeepingDefaultsOfMissingMembers) {
    OrvPrefs::CurrentPrefs().JsonDict["Global_Settings"] =
        R"({"MusicVolume": 0.5, "ChartOffset_TolAudio_Wired_1": 120, "ClickSoundResId": "Bell"})";
    GlobalSettings& current = GlobalSettings::CurrentSettings();
    EXPECT_EQ(current.MusicVolume, 0.5f);
    EXPECT_EQ(current.ChartOffsetMs(), 120);
    EXPECT_EQ(current.ClickSoundResId, "Bell");
    EXPECT_EQ(current.DSPBufferSize, 256);
    EXPECT_TRUE(current.UsingNoteHighlight);
    EXPECT_EQ(&GlobalSettings::CurrentSettings(), &current); // cached

    // The reference is to the shared record, so this edit is visible to other readers at once,
    // while the stored text stays as it was until SaveSettings.
    current.UIVolume = 0.25f;
    EXPECT_FALSE(Stored().contains("UIVolume")); // edits persist only when saved
    GlobalSettings::SaveSettings(current);
    EXPECT_EQ(Stored()["UIVolume"], 0.25);
    EXPECT_EQ(Stored()["ChartOffset_TolAudio_Wired_1"], 120);
    EXPECT_NE(OrvPrefs::CurrentPrefs().JsonDict.at("Global_Settings").find("\n  \"MusicVolume\": 0.5,"),
              std::string::npos);

    // Saving a different record replaces the current one as a whole. MusicVolume goes from 0.5
    // back to 1.0 because nothing is merged.
    GlobalSettings other;
    other.HitFxSize = 2;
    GlobalSettings::SaveSettings(other);
    EXPECT_EQ(GlobalSettings::CurrentSettings().HitFxSize, 2.0f);
    EXPECT_EQ(GlobalSettings::CurrentSettings().MusicVolume, 1.0f);
}

TEST(GlobalSettingsTest, WrongTypedMembersKeepDefaultsAndBrokenTextGivesDefaults) {
    // Three members have the wrong type: text for a float, a fraction for an integer, a number for
    // a bool. Each keeps its default and logs one warning, while the valid HitFxSize is still
    // taken.
    OrvPrefs::CurrentPrefs().JsonDict["Global_Settings"] =
        R"({"MusicVolume": "loud", "TargetFrameRate": 59.5, "UsingHaptic": 1, "HitFxSize": 1.5})";
    Engine::LogCapture log;
    const GlobalSettings& current = GlobalSettings::CurrentSettings();
    EXPECT_EQ(current.MusicVolume, 1.0f);
    EXPECT_EQ(current.TargetFrameRate, 120);
    EXPECT_FALSE(current.UsingHaptic);
    EXPECT_EQ(current.HitFxSize, 1.5f);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 3u);
}

TEST(GlobalSettingsTest, BrokenStoredTextGivesTheDefaults) {
    // Text cut off in the middle fails as a whole, so the result is a default record and an error,
    // not a warning per member.
    OrvPrefs::CurrentPrefs().JsonDict["Global_Settings"] = R"({"MusicVolume": )";
    Engine::LogCapture log;
    EXPECT_EQ(GlobalSettings::CurrentSettings(), GlobalSettings{});
    EXPECT_TRUE(log.ContainsError("GlobalSettings: the stored settings could not be read"));
}
