/*
 * Tests the preferences store, which keeps separate tables for ints, bools, floats, strings and
 * JSON texts in one body. That body is turned into JSON, encrypted and held as a single
 * PlayerPrefs string, rewritten by each setter. The tests look at both ends: the body in memory
 * through CurrentPrefs, and the stored entry through decryption. They also cover moving plain
 * entries into the store, a restart, bodies that cannot be read, and the count of best results
 * taken from a given body.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "data/records/ScoreRecord.h"
#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "services/global/OrvPrefs.h"
#include "services/utils/tools/StringEncryptor.h"

using Engine::PlayerPrefs;
using ORVANE::Global::OrvPrefs;
using ORVANE::Global::OrvPrefsData;
using ORVANE::Utils::Tools::StringEncryptor;

namespace {

namespace fs = std::filesystem;

// Fixes the device name, since each write stamps it into the body, and offers helpers that look at
// what was really stored instead of the copy in memory.
class OrvPrefsTest : public testing::Test {
protected:
    void SetUp() override { Engine::Config::Set("DeviceModel", "Test Device"); }

    static std::string StoredJson() {
        return StringEncryptor::Decrypt(PlayerPrefs::GetString(OrvPrefs::EnginePrefsKey, ""));
    }

    // Lists the copies set aside for bodies that could not be read. The directory may not exist
    // yet, and directory_iterator would throw on it, so that case returns an empty list.
    static std::vector<fs::path> RejectedFiles() {
        std::vector<fs::path> files;
        const fs::path dir = Engine::Application::persistentDataPath();
        if (!fs::exists(dir)) {
            return files;
        }
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().starts_with("orvprefs-rejected-")) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    static std::string ReadFile(const fs::path& path) {
        // Binary mode keeps the bytes as they are, since the copy is compared with the stored
        // entry exactly. A file that cannot be opened reads as empty text.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// A small record for the class functions. The level of 1 differs from the 99 that a test passes as
// default, so the result shows which of the two was used.
struct Profile {
    std::string name = "none";
    int level = 1;
};

void to_json(nlohmann::ordered_json& j, const Profile& p) {
    // A list of pairs that each start with a string becomes a JSON object. With ordered_json, name
    // stays before level, which the exact text comparisons need.
    j = {{"name", p.name}, {"level", p.level}};
}
// Members absent from the text are left alone, so they keep whatever value the target had. The
// library finds this function through the namespace of Profile, so the two must stay together.
void from_json(const nlohmann::ordered_json& j, Profile& p) {
    if (j.contains("name")) {
        j.at("name").get_to(p.name);
    }
    if (j.contains("level")) {
        j.at("level").get_to(p.level);
    }
}

} // namespace

TEST_F(OrvPrefsTest, FirstLaunchStartsEmptyAndTheFirstWriteCreatesTheEntry) {
    OrvPrefs::InitPrefs();
    EXPECT_TRUE(OrvPrefs::IsInited());
    EXPECT_TRUE(OrvPrefs::CurrentPrefs().IntDict.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(OrvPrefs::EnginePrefsKey));
    EXPECT_EQ(OrvPrefs::GetInt("Lang_Type", 0), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(OrvPrefs::EnginePrefsKey)); // reading writes nothing

    OrvPrefs::SetInt("Lang_Type", 20);
    // 0.1f must be stored as 0.1 and not as the longer digits of its double value.
    OrvPrefs::SetFloat("Volume", 0.1f);
    const std::string json = StoredJson();
    // The body must begin with the timestamp. Its value changes from run to run, so only the name
    // is compared.
    EXPECT_EQ(json.find("{\"LastSaveTimestamp\":"), 0u) << json;
    const char* members[] = {"\"LastSaveDevice\":\"Test Device\"",
                             "\"IntDict\":{\"Lang_Type\":20}",
                             "\"BoolDict\":{}",
                             "\"FloatDict\":{\"Volume\":0.1}",
                             "\"StringDict\":{}",
                             "\"JsonDict\":{}"};
    // Each member must start after the one before it, which fixes their order without comparing
    // the whole text.
    size_t last = 0;
    for (const char* member : members) {
        const size_t at = json.find(member);
        // This has to stop the test: npos is the largest size_t and would pass the order check
        // below.
        ASSERT_NE(at, std::string::npos) << member << " in " << json;
        EXPECT_GT(at, last);
        last = at;
    }
}

TEST_F(OrvPrefsTest, TypedTablesAreSeparateNameSpaces) {
    OrvPrefs::SetString("Shared", "text");
    // Shared exists only as a string here, so each other getter returns its own default, while
    // HasKey looks across the tables.
    EXPECT_EQ(OrvPrefs::GetInt("Shared", 7), 7);
    EXPECT_FALSE(OrvPrefs::GetBool("Shared", false));
    EXPECT_EQ(OrvPrefs::GetFloat("Shared", 2.5f), 2.5f);
    EXPECT_TRUE(OrvPrefs::HasKey("Shared"));
    OrvPrefs::SetInt("Shared", 3);
    OrvPrefs::SetBool("Shared", true);
    OrvPrefs::SetFloat("Shared", 1.25f);
    OrvPrefs::SetClass("Shared", Profile{"p", 9});
    EXPECT_EQ(OrvPrefs::GetString("Shared", ""), "text");
    EXPECT_EQ(OrvPrefs::GetInt("Shared", 0), 3);
    EXPECT_TRUE(OrvPrefs::GetBool("Shared", false));
    EXPECT_EQ(OrvPrefs::GetFloat("Shared", 0), 1.25f);
    EXPECT_EQ(OrvPrefs::GetClass("Shared", Profile{}).level, 9);
    EXPECT_FALSE(OrvPrefs::HasKey("Other"));
}

TEST_F(OrvPrefsTest, ClassesAreStoredAsIndentedJsonAndMissingMembersKeepDefaults) {
    OrvPrefs::SetClass("Profile", Profile{"Mira", 4});
    EXPECT_EQ(OrvPrefs::CurrentPrefs().JsonDict.at("Profile"), "{\n  \"name\": \"Mira\",\n  \"level\": 4\n}");
    OrvPrefs::CurrentPrefs().JsonDict["Partial"] = "{\"name\": \"Only\"}";
    const Profile partial = OrvPrefs::GetClass("Partial", Profile{"default", 99});
    EXPECT_EQ(partial.name, "Only");
    EXPECT_EQ(partial.level, 1); // a new record's value, not the default argument's
    // The default argument counts only when the key is missing altogether.
    EXPECT_EQ(OrvPrefs::GetClass("Missing", Profile{"default", 99}).level, 99);
    OrvPrefs::CurrentPrefs().JsonDict["Broken"] = "{\"name\": ";
    // Stored text that cannot be parsed throws to the caller instead of falling back to the
    // default.
    EXPECT_THROW(OrvPrefs::GetClass("Broken", Profile{}), nlohmann::json::exception);
}

TEST_F(OrvPrefsTest, PlainPreferencesOfOlderVersionsMoveIntoTheStore) {
    PlayerPrefs::SetInt("LevelSelect_LastHarder", 4);
    PlayerPrefs::SetInt("BoolOne", 1);
    PlayerPrefs::SetInt("BoolTwo", 2);
    PlayerPrefs::SetFloat("Speed", 1.5f);
    PlayerPrefs::SetString("Name", "Old");
    PlayerPrefs::SetString("Profile", "{\"name\":\"Legacy\",\"level\":3}");

    EXPECT_TRUE(OrvPrefs::HasKey("LevelSelect_LastHarder")); // the plain entry counts
    // The first read moves the entry: the value goes into IntDict and the plain entry is deleted.
    // The second read below must then find it in the store.
    EXPECT_EQ(OrvPrefs::GetInt("LevelSelect_LastHarder", 1), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelSelect_LastHarder"));
    EXPECT_EQ(OrvPrefs::CurrentPrefs().IntDict.at("LevelSelect_LastHarder"), 4);
    EXPECT_EQ(OrvPrefs::GetInt("LevelSelect_LastHarder", 1), 4);

    EXPECT_TRUE(OrvPrefs::GetBool("BoolOne", false));
    EXPECT_TRUE(OrvPrefs::GetBool("BoolOne", false));
    // Only a plain value of 1 becomes true. The 2 reads as false, and not as the default, because
    // the entry does exist.
    EXPECT_FALSE(OrvPrefs::GetBool("BoolTwo", true));
    EXPECT_FALSE(PlayerPrefs::HasKey("BoolOne"));
    EXPECT_EQ(OrvPrefs::GetFloat("Speed", 1), 1.5f);
    EXPECT_EQ(OrvPrefs::GetString("Name", ""), "Old");
    EXPECT_EQ(OrvPrefs::GetClass("Profile", Profile{}).name, "Legacy");
    EXPECT_FALSE(PlayerPrefs::HasKey("Profile"));
    // The moved text was compact; it is written again in the indented form, so it passed through
    // Profile and was not copied as it stood.
    EXPECT_EQ(OrvPrefs::CurrentPrefs().JsonDict.at("Profile"), "{\n  \"name\": \"Legacy\",\n  \"level\": 3\n}");

    // Everything moved reached the stored body.
    OrvPrefsData stored;
    ASSERT_TRUE(OrvPrefsData::FromJson(StoredJson(), stored));
    EXPECT_EQ(stored.IntDict.at("LevelSelect_LastHarder"), 4);
    EXPECT_EQ(stored.BoolDict.at("BoolTwo"), false);
    EXPECT_EQ(stored.StringDict.at("Name"), "Old");
}

TEST_F(OrvPrefsTest, AFreshProcessReadsWhatTheLastOneWrote) {
    // The process id in the name keeps test runs in parallel out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("orvprefs-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.json";
    PlayerPrefs::UseFile(file.string());
    OrvPrefs::SetString("Selected_Character_Key", "中文角色");
    OrvPrefs::SetInt("Lang_Type", 30);
    OrvPrefs::SetPlayedTutorial(true);
    // Must come before the reset, which drops everything held in memory; only what reached the
    // file can be read afterwards.
    PlayerPrefs::Save();

    Engine::StaticReset::ResetAll(); // a new process: nothing in memory
    EXPECT_FALSE(OrvPrefs::IsInited());
    // The reset also forgets the file, so it has to be chosen again before the first read opens
    // the store.
    PlayerPrefs::UseFile(file.string());
    EXPECT_EQ(OrvPrefs::GetString("Selected_Character_Key", ""), "中文角色");
    EXPECT_EQ(OrvPrefs::GetInt("Lang_Type", 0), 30);
    EXPECT_TRUE(OrvPrefs::PlayedTutorial());
    // Leave the file before its directory is deleted, so that nothing later writes to a path that
    // is gone.
    PlayerPrefs::UseMemory();
    fs::remove_all(dir);
}

TEST_F(OrvPrefsTest, AnUnreadableBodyIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string notJson = StringEncryptor::Encrypt("{ this is not json");
    // The two bodies fail at different steps: the first cannot be decrypted, the second decrypts
    // but is not JSON. Both must end the same way.
    for (const std::string& stored : {std::string("not base64 at all!"), notJson}) {
        Engine::StaticReset::ResetAll();
        Engine::Config::Set("DeviceModel", "Test Device");
        PlayerPrefs::SetString(OrvPrefs::EnginePrefsKey, stored);
        Engine::LogCapture log;
        OrvPrefs::InitPrefs();
        OrvPrefs::InitPrefs(); // opening again keeps one copy
        EXPECT_TRUE(OrvPrefs::CurrentPrefs().StringDict.empty());
        EXPECT_TRUE(log.ContainsError("OrvPrefs: the stored preferences could not be read"));
        const auto files = RejectedFiles();
        ASSERT_EQ(files.size(), 1u);
        // The copy holds the entry exactly as it was stored, without decrypting it.
        EXPECT_EQ(ReadFile(files[0]), stored);

        OrvPrefs::SetInt("Lang_Type", 20); // the next write replaces the entry; the copy stays
        EXPECT_NE(PlayerPrefs::GetString(OrvPrefs::EnginePrefsKey, ""), stored);
        EXPECT_EQ(ReadFile(files[0]), stored);
    }
}

TEST_F(OrvPrefsTest, NullOrMissingDictionariesBecomeEmpty) {
    PlayerPrefs::SetString(
        OrvPrefs::EnginePrefsKey,
        StringEncryptor::Encrypt(R"({"LastSaveTimestamp":5,"IntDict":null,"StringDict":{"a":"b"}})"));
    // IntDict is null and the other tables but StringDict are absent. Both count as empty, the
    // rest of the body is kept, and nothing is set aside.
    EXPECT_EQ(OrvPrefs::GetString("a", ""), "b");
    EXPECT_EQ(OrvPrefs::CurrentPrefs().LastSaveTimestamp, 5);
    EXPECT_TRUE(OrvPrefs::CurrentPrefs().IntDict.empty());
    EXPECT_TRUE(RejectedFiles().empty());

    Engine::StaticReset::ResetAll();
    PlayerPrefs::SetString(OrvPrefs::EnginePrefsKey, StringEncryptor::Encrypt("null"));
    OrvPrefs::InitPrefs(); // nothing stored: a new body, no error
    EXPECT_TRUE(RejectedFiles().empty());
}

TEST_F(OrvPrefsTest, ReplaceStampsWritesAndFlushes) {
    const fs::path file = fs::path(Engine::Application::persistentDataPath()) / "prefs-replace.json";
    // A file is used here so that the flush itself can be observed.
    PlayerPrefs::UseFile(file.string());
    OrvPrefsData downloaded;
    downloaded.LastSaveTimestamp = 1000;
    downloaded.LastSaveDevice = "Other Phone";
    downloaded.IntDict["Lang_Type"] = 10;
    // The tables are taken over from the given body, but device and timestamp are stamped anew, so
    // neither Other Phone nor 1000 remains.
    OrvPrefs::ReplacePrefsLocal(downloaded);

    OrvPrefsData stored;
    ASSERT_TRUE(OrvPrefsData::FromJson(StoredJson(), stored));
    EXPECT_EQ(stored.LastSaveDevice, "Test Device");
    EXPECT_GT(stored.LastSaveTimestamp, 1000);
    EXPECT_EQ(stored.IntDict.at("Lang_Type"), 10);
    EXPECT_EQ(OrvPrefs::GetInt("Lang_Type", 0), 10);
    EXPECT_TRUE(fs::exists(file)); // flushed to disk
    PlayerPrefs::UseMemory();
}

TEST_F(OrvPrefsTest, ReadsOfAGivenBody) {
    OrvPrefsData data = OrvPrefsData::New();
    data.StringDict["k"] = "v";
    data.FloatDict["f"] = 1;
    EXPECT_EQ(OrvPrefs::GetString(&data, "k", "d"), "v");
    // The key f exists only among the floats, so the string read gives the default although HasKey
    // finds it. A null body also reads as the default.
    EXPECT_EQ(OrvPrefs::GetString(&data, "f", "d"), "d");
    EXPECT_EQ(OrvPrefs::GetString(nullptr, "k", "d"), "d");
    EXPECT_TRUE(OrvPrefs::HasKey(data, "f"));
    EXPECT_FALSE(OrvPrefs::HasKey(data, "x"));
}

TEST(OrvPrefsDataTest, JsonRoundTripAndTypeChecks) {
    OrvPrefsData data = OrvPrefsData::New();
    data.LastSaveDevice = "dev";
    data.IntDict["i"] = -3;
    data.BoolDict["b"] = true;
    data.FloatDict["f"] = 0.3f;
    // A non-ASCII letter, a line break and quotes must all survive escaping and parsing.
    data.StringDict["s"] = "é\n\"q\"";
    data.JsonDict["j"] = "{\n  \"x\": 1\n}";
    OrvPrefsData back;
    ASSERT_TRUE(OrvPrefsData::FromJson(data.ToJson(), back));
    EXPECT_EQ(back, data);
    // FromJson ends in one of several ways that callers must tell apart. Well-formed JSON of the
    // wrong shape or type throws FormatException, and so does 3000000000, which is above the int
    // limit of 2147483647. Text that is not JSON throws the library's own exception, and null
    // returns false.
    EXPECT_THROW(OrvPrefsData::FromJson(R"({"IntDict":{"a":"x"}})", back), Engine::FormatException);
    EXPECT_THROW(OrvPrefsData::FromJson(R"({"IntDict":{"a":3000000000}})", back), Engine::FormatException);
    EXPECT_THROW(OrvPrefsData::FromJson("[1]", back), Engine::FormatException);
    EXPECT_THROW(OrvPrefsData::FromJson("{", back), nlohmann::json::exception);
    EXPECT_FALSE(OrvPrefsData::FromJson("null", back));
}

TEST_F(OrvPrefsTest, ComboStatesCountOnlyPlayedMainDifficultiesOfKnownLevels) {
    Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content"); // levels Alpha and Beta
    OrvPrefsData data = OrvPrefsData::New();
    // Without stored results the counts are all zero, with no exception.
    EXPECT_EQ(OrvPrefs::GetComboStatesCount(data), (std::array<int, 3>{0, 0, 0}));

    // Sets the counts directly instead of playing notes. The total passed to the record is their
    // sum, so a record of 9, 1 and 0 has ten notes.
    const auto record = [](int precise, int great, int blur, bool played) {
        ORVANE::Data::Records::ScoreRecord r(precise + great + blur);
        r.Precise = precise;
        r.Great = great;
        r.Blur = blur;
        r.IsPlayed = played;
        return nlohmann::ordered_json(r);
    };
    // The result is ordered AllPrecise, FullCombo, AllClear. Alpha_1 and Beta_4 give 2, Alpha_2
    // with one Great gives 1, and Alpha_8 with one Blur in twenty gives 1. The other five are each
    // left out for a different reason or difficulty.
    nlohmann::ordered_json best = {
        {"Alpha_1", record(10, 0, 0, true)}, // AllPrecise
        {"Alpha_2", record(9, 1, 0, true)},  // FullCombo
        {"Alpha_8", record(19, 0, 1, true)}, // AllClear
        {"Beta_4", record(10, 0, 0, true)},  // AllPrecise
        {"Beta_16", record(10, 0, 0, true)}, // Error: not counted
        {"Beta_32", record(10, 0, 0, true)}, // Test: not counted
        {"Beta_1", record(10, 0, 0, false)}, // not played
        {"Gamma_1", record(10, 0, 0, true)}, // unknown level
        {"Alpha_4", record(1, 0, 9, true)},  // Failed
    };
    // In this dictionary both the key and the value are encrypted, so the results are not found
    // under their plain name.
    data.StringDict[StringEncryptor::Encrypt("Best_Performances")] = StringEncryptor::Encrypt(best.dump());
    EXPECT_EQ(OrvPrefs::GetComboStatesCount(data), (std::array<int, 3>{2, 1, 1}));

    data.StringDict[StringEncryptor::Encrypt("Best_Performances")] = "not a cipher";
    // An entry that is present but cannot be decrypted throws, so a caller can tell it from a body
    // without results.
    EXPECT_THROW(OrvPrefs::GetComboStatesCount(data), std::exception);
}
