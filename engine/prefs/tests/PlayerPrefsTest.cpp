/*
 * Checks PlayerPrefs through its public methods, and its effects on disk through the files in a
 * temporary folder made for each test. The store is static and not owned by the fixture, so the
 * tests that save call UseFile first to bind it to their own folder. The others expect it to be
 * empty and in memory when they start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        // When set, the variable puts the test folders under another root, which is created if it
        // is missing.
        const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
        fs::path base = root != nullptr ? fs::path(root) : fs::temp_directory_path();
        fs::create_directories(base);
        std::string pattern = (base / "prefs-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern names a real folder only after this
        // call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        _file = _dir / "playerprefs.json";
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Gives bare names, sorted, because directory_iterator has no fixed order and the tests
    // compare whole lists.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(_dir)) {
            files.push_back(e.path().filename());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path _dir;
    fs::path _file;
};

TEST_F(PlayerPrefsTest, TypedEntriesWithDefaults) {
    EXPECT_EQ(PlayerPrefs::filePath(), "");
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 0.1f);
    PlayerPrefs::SetString("s", "文字");
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "文字");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -3), -3);
    EXPECT_EQ(PlayerPrefs::GetString("i", "other type"), "other type");
    EXPECT_EQ(PlayerPrefs::GetFloat("i", 2.5f), 2.5f);
    // The string replaces the int 7, so GetInt falls back to its default of -1 below.
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("i"));
    PlayerPrefs::DeleteKey("i");
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    PlayerPrefs::Save(); // memory only: writes nothing
}

TEST_F(PlayerPrefsTest, PreferencesSurviveAFreshProcess) {
    // The child process writes and exits; this process reads the file back.
    EXPECT_EXIT(
        {
            PlayerPrefs::UseFile(_file.string());
            PlayerPrefs::SetInt("Coins", -12);
            PlayerPrefs::SetFloat("Volume", 0.7f);
            PlayerPrefs::SetFloat("Odd", INFINITY);
            PlayerPrefs::SetString("Body", "line\n\"quoted\" 监修中");
            PlayerPrefs::Save();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The child changed only its own copy of the store, so these values can come only from the
    // file. INFINITY passes through it as the string "Infinity".
    PlayerPrefs::UseFile(_file.string());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), -12);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.7f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Odd"), INFINITY);
    EXPECT_EQ(PlayerPrefs::GetString("Body"), "line\n\"quoted\" 监修中");
    EXPECT_EQ(PlayerPrefs::Entries().size(), 4u);
}

TEST_F(PlayerPrefsTest, SaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    PlayerPrefs::UseFile(_file.string());
    PlayerPrefs::SetString("Body", "old");
    PlayerPrefs::Save();
    std::string before = ReadText(_file);

    PlayerPrefs::SetString("Body", "new");
    // With the hook set, Save leaves a complete temporary file beside the old one and does not
    // rename it.
    PlayerPrefs::SetInterruptSaveBeforeRenameForTests(true);
    PlayerPrefs::Save();
    EXPECT_EQ(ReadText(_file), before);

    PlayerPrefs::SetInterruptSaveBeforeRenameForTests(false);
    // Drops "new" from memory and reads the file again; the leftover temporary file has another
    // name and is not read.
    PlayerPrefs::UseFile(_file.string()); // as the next start would
    EXPECT_EQ(PlayerPrefs::GetString("Body"), "old");
}

TEST_F(PlayerPrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    PlayerPrefs::UseFile(_file.string());
    PlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(_file));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    ASSERT_TRUE(fs::exists(_file));
    // The store does not notice the removal, so the file would come back if setting an equal value
    // marked the store dirty.
    fs::remove(_file);
    PlayerPrefs::SetInt("a", 1); // same value
    PlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(_file));
    EXPECT_EQ(Files(), std::vector<fs::path>{}); // no temporary file left behind
}

TEST_F(PlayerPrefsTest, UnreadableFileIsKeptAsideAndReported) {
    // These reach three checks in Parse: cut-off JSON and empty text are not valid JSON, an array
    // is not an object, and the last has text in the ints table.
    const char* contents[] = {"{\"ints\": {\"a\": 1", "", "[1, 2]", "{\"ints\": {\"a\": \"text\"}}"};
    for (const char* text : contents) {
        // Each case needs an empty folder, or the copy moved aside in the case before would break
        // the count of one file.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        std::ofstream(_file, std::ios::binary) << text;
        LogCapture capture;
        PlayerPrefs::UseFile(_file.string());
        EXPECT_TRUE(PlayerPrefs::Entries().empty()) << text;
        EXPECT_TRUE(capture.ContainsError(_file.string())) << text;
        auto files = Files();
        ASSERT_EQ(files.size(), 1u) << text;
        EXPECT_EQ(files[0].string().rfind("playerprefs.json.corrupt-", 0), 0u) << files[0];
        EXPECT_EQ(ReadText(_dir / files[0]), text);
        EXPECT_TRUE(capture.ContainsError(files[0].string()));

        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::Save();
        // The copy moved aside and the newly saved file.
        EXPECT_EQ(Files().size(), 2u);
    }
}

TEST_F(PlayerPrefsTest, ReadFileForToolsTouchesNothing) {
    std::vector<PlayerPrefs::Entry> entries;
    std::string error;
    EXPECT_TRUE(PlayerPrefs::ReadFile(PlayerPrefs::FileIn(_dir.string()), entries, error)); // missing: empty
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(PlayerPrefs::FileIn(_dir.string()), _file.string());

    std::ofstream(_file) << R"({"ints": {"b": 2, "a": 1}, "strings": {"s": "x"}})";
    ASSERT_TRUE(PlayerPrefs::ReadFile(_file.string(), entries, error));
    // The tables merge into one list sorted by key, whatever their order in the file: a = 1, b =
    // 2, s = "x".
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(std::get<int>(entries[1].value), 2);
    EXPECT_TRUE(PlayerPrefs::Entries().empty()); // the store itself is unchanged

    std::ofstream(_file) << "{";
    EXPECT_FALSE(PlayerPrefs::ReadFile(_file.string(), entries, error));
    EXPECT_EQ(error, "it is not valid JSON");
    EXPECT_EQ(Files(), std::vector<fs::path>{"playerprefs.json"}); // not moved aside
}

} // namespace
