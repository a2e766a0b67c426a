/*
 * Checks how unlocked difficulties are kept in the player preferences. They sit in one dictionary
 * shared by all levels, from encrypted identifier to flag bits, saved as encrypted JSON under an
 * encrypted key. A level's first read adds its default entry, later reads use the dictionary in
 * memory, and a write replaces the level's whole set. The dictionary is loaded from the store on
 * first use, so a test that plants a stored value must do so before reading a level.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/levels/LevelData.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/global/OrvPrefs.h"
#include "services/utils/tools/StringEncryptor.h"

using ORVANE::Data::LevelData;
using ORVANE::Data::LevelHarder;
using ORVANE::Global::OrvPrefs;
using ORVANE::Utils::Tools::StringEncryptor;

namespace {

LevelData Level(const std::string& id, LevelHarder has, LevelHarder open, bool debug = false) {
    LevelData level;
    level.identifier = id;
    level.levelHarder = has;
    level.levelHarderDefault = open;
    level.isDebug = debug;
    return level;
}

// The stored dictionary as JSON, or null when nothing is stored.
nlohmann::ordered_json Stored() {
    const auto& strings = OrvPrefs::CurrentPrefs().StringDict;
    // The lookup works only because encrypting the same text gives the same result each time.
    const auto it = strings.find(StringEncryptor::Encrypt("UnlockedHarder"));
    if (it == strings.end()) {
        return nullptr;
    }
    return nlohmann::ordered_json::parse(StringEncryptor::Decrypt(it->second));
}

constexpr LevelHarder kEasyParallel = LevelHarder::Easy | LevelHarder::Parallel;
// The flags are 1, 2, 4 and 8, so this set is stored as 15, and kEasyParallel as 3.
constexpr LevelHarder kMain = LevelHarder::Easy | LevelHarder::Parallel | LevelHarder::Rhythm | LevelHarder::Havoc;

} // namespace

TEST(LevelDataTest, PathBaseJoinsTheFolderAndTheIdentifier) {
    LevelData level = Level("lv01", kMain, LevelHarder::Easy);
    level.PathFather = "Chapter1";
    EXPECT_EQ(level.PathBase(), "Levels/Chapter1/lv01");
}

TEST(LevelDataTest, AFirstReadStoresTheDefaultEntry) {
    const LevelData level = Level("lv01", kMain, LevelHarder::Easy);
    EXPECT_EQ(level.UnlockedHarder(), LevelHarder::Easy);
    EXPECT_EQ(LevelData::UnlockedHarderDictKey(), StringEncryptor::Encrypt("UnlockedHarder"));
    EXPECT_EQ(Stored().dump(), "{\"" + StringEncryptor::Encrypt("lv01") + "\":1}");
    EXPECT_EQ(level.UnlockedHarderKey(), LevelData::GetUnlockedHarderKey("lv01"));
}

TEST(LevelDataTest, WritesReplaceTheWholeSetAndKeepInsertionOrder) {
    LevelData first = Level("first", kMain, LevelHarder::Easy);
    LevelData second = Level("second", kMain, kEasyParallel);
    // This read comes before the write to first, so second gets the earlier place in the stored
    // order.
    EXPECT_EQ(second.UnlockedHarder(), kEasyParallel);
    first.SetUnlockedHarder(LevelHarder::Havoc);
    EXPECT_EQ(first.UnlockedHarder(), LevelHarder::Havoc);
    // Setting Havoc replaced the default instead of adding to it, so Easy is now locked.
    EXPECT_TRUE(first.HasAndLocked(LevelHarder::Easy));
    EXPECT_FALSE(first.HasAndLocked(LevelHarder::Havoc));
    EXPECT_FALSE(first.HasAndLocked(LevelHarder::Error)); // not a difficulty of the level
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.begin().key(), StringEncryptor::Encrypt("second"));
    // Havoc alone is 8; had the write been merged with the default, this would be 9.
    EXPECT_EQ(stored[StringEncryptor::Encrypt("first")], 8);
    EXPECT_EQ(stored[StringEncryptor::Encrypt("second")], 3);
}

TEST(LevelDataTest, ADebugLevelHasEverythingAndStoresNothing) {
    LevelData level = Level("dbg", kMain, LevelHarder::Easy, true);
    EXPECT_EQ(level.UnlockedHarder(), kMain);
    level.SetUnlockedHarder(LevelHarder::Easy);
    // A debug level reports its full set whatever was written, and the write leaves no trace in
    // the store.
    EXPECT_EQ(level.UnlockedHarder(), kMain);
    EXPECT_TRUE(Stored().is_null());
}

TEST(LevelDataTest, ReadsThatFindEverythingInPlaceWriteNothing) {
    const LevelData level = Level("lv01", kMain, LevelHarder::Easy);
    level.UnlockedHarder();
    // Zero serves as a marker: a save during the reads below would put a new time here.
    OrvPrefs::CurrentPrefs().LastSaveTimestamp = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(level.UnlockedHarder(), LevelHarder::Easy);
    }
    EXPECT_EQ(OrvPrefs::CurrentPrefs().LastSaveTimestamp, 0) << "a read rewrote the store";

    // A store whose entry was changed under the dictionary gets the dictionary back on the next read.
    OrvPrefs::SetString(LevelData::UnlockedHarderDictKey(), StringEncryptor::Encrypt("{}"));
    EXPECT_EQ(level.UnlockedHarder(), LevelHarder::Easy);
    EXPECT_EQ(Stored().size(), 1u);
}

TEST(LevelDataTest, AStoredDictionaryIsReadOnFirstUse) {
    const std::string json = "{\"" + StringEncryptor::Encrypt("lv01") + "\":15}";
    OrvPrefs::SetString(LevelData::UnlockedHarderDictKey(), StringEncryptor::Encrypt(json));
    const LevelData level = Level("lv01", kMain, LevelHarder::Easy);
    // The stored 15 wins over the default of Easy, so an existing entry is not overwritten by the
    // first read.
    EXPECT_EQ(level.UnlockedHarder(), kMain);
    EXPECT_EQ(LevelData::UnlockedHarderDict().Entries().size(), 1u);
}

TEST(LevelDataTest, AnUnreadableStoredValueResetsToTheDefaultsWithOneError) {
    const char* broken[] = {"not base64 at all!", "bm90IGNpcGhlcg==", nullptr};
    for (const char** value = broken; *value != nullptr; ++value) {
        SCOPED_TRACE(*value);
        // Drops the dictionary held in memory, so that each broken value is really read from the
        // store.
        Engine::StaticReset::ResetAll();
        OrvPrefs::SetString(LevelData::UnlockedHarderDictKey(), *value);
        Engine::LogCapture log;
        const LevelData level = Level("lv01", kMain, kEasyParallel);
        EXPECT_EQ(level.UnlockedHarder(), kEasyParallel);
        // The second read must find the replaced dictionary and add no further error to the count.
        EXPECT_EQ(level.UnlockedHarder(), kEasyParallel);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
        EXPECT_EQ(Stored().size(), 1u); // the fresh dictionary replaced the broken value
    }
    // JSON that is not an object of integers is broken too.
    Engine::StaticReset::ResetAll();
    OrvPrefs::SetString(LevelData::UnlockedHarderDictKey(), StringEncryptor::Encrypt("{\"a\":\"x\"}"));
    Engine::LogCapture log;
    EXPECT_EQ(Level("lv01", kMain, LevelHarder::Easy).UnlockedHarder(), LevelHarder::Easy);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}
