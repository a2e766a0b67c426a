/*
 * Checks how Config layers its sources, converts text to types and guards secret settings. Each
 * ConfigTest case gets its own directory with a content and a data folder, writes the JSON files
 * it needs there and then calls Load. Messages are checked through a LogCapture, which has to
 * exist before the call that logs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class ConfigTest : public testing::Test {
protected:
    void SetUp() override {
        const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
        fs::path base = root != nullptr ? fs::path(root) : fs::temp_directory_path();
        fs::create_directories(base);
        std::string pattern = (base / "config-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the string's own buffer, so the directory name is
        // known only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        fs::create_directories(_dir / "content" / "Config");
        fs::create_directories(_dir / "data");
    }
    void TearDown() override {
        // Environment variables belong to the whole process and would otherwise override settings
        // in later tests.
        unsetenv("ORVANE_GIFT_HOST");
        unsetenv("ORVANE_ONLY_IN_ENV");
        fs::remove_all(_dir);
    }
    void Write(const fs::path& relative, const std::string& text) { std::ofstream(_dir / relative) << text; }
    void Load() { Config::Load((_dir / "content").string(), (_dir / "data").string()); }

    fs::path _dir;
};

TEST_F(ConfigTest, LaterSourcesOverrideEarlierOnes) {
    // Retries goes from 3 (A.json) to 4 (B.json) to 5 (data/config.json), and Set then makes it 7.
    // GiftHost is overridden by the environment, while Kept appears in one file only and survives
    // the later ones.
    Write("content/Config/A.json", R"({"GiftHost": "a", "Retries": 3, "Factor": 1.5, "Flag": true, "Kept": "a"})");
    Write("content/Config/B.json", R"({"GiftHost": "b", "Retries": 4})");
    Write("data/config.json", R"({"Retries": 5})");
    setenv("ORVANE_GIFT_HOST", "from-env", 1);
    Load();
    EXPECT_EQ(Config::GetString("GiftHost"), "from-env");
    EXPECT_EQ(Config::GetInt("Retries", 0), 5);
    EXPECT_DOUBLE_EQ(Config::GetDouble("Factor", 0), 1.5);
    EXPECT_TRUE(Config::GetBool("Flag", false));
    EXPECT_EQ(Config::GetString("Kept"), "a");
    EXPECT_EQ(Config::GetString("Missing", "def"), "def");
    EXPECT_FALSE(Config::Has("Missing"));
    Config::Set("Retries", "7");
    EXPECT_EQ(Config::GetInt("Retries", 0), 7);
}

TEST_F(ConfigTest, NameUndeclaredInFilesIsReadFromTheEnvironment) {
    Load();
    EXPECT_FALSE(Config::Has("OnlyInEnv"));
    // Set after Load, so the lookup has to consult the environment at the time of reading.
    setenv("ORVANE_ONLY_IN_ENV", "yes", 1);
    EXPECT_TRUE(Config::Has("OnlyInEnv"));
    EXPECT_TRUE(Config::GetBool("OnlyInEnv", false));
}

TEST_F(ConfigTest, TextValuesReadAsTypesOrGiveTheDefault) {
    Write("content/Config/A.json", R"({"I": " 42 ", "D": "0.25", "B1": "off", "B2": "1", "Bad": "x4", "Big": 1e12})");
    Load();
    EXPECT_EQ(Config::GetInt("I", 0), 42);
    EXPECT_DOUBLE_EQ(Config::GetDouble("D", 0), 0.25);
    EXPECT_FALSE(Config::GetBool("B1", true));
    EXPECT_TRUE(Config::GetBool("B2", false));
    LogCapture capture;
    // "x4" is not a number and 1e12 doesn't fit an int, so both give the default. With the failed
    // GetBool below that makes three warnings, one per failed read.
    EXPECT_EQ(Config::GetInt("Bad", -1), -1);
    EXPECT_EQ(Config::GetInt("Big", -1), -1);
    EXPECT_FALSE(Config::GetBool("Bad", false));
    EXPECT_EQ(capture.Count(LogType::Warning), 3u);
    EXPECT_TRUE(capture.Contains("'Bad'"));
}

TEST_F(ConfigTest, SecretStaysSecretAndNeverReachesTheLog) {
    Write("content/Config/A.json", R"({"Token": {"value": "s3cr3t-token", "secret": true}, "Plain": "p"})");
    // The override is a plain string without the secret flag; the mark made by the earlier file
    // has to carry over to the new value, and to one given by Set.
    Write("data/config.json", R"({"Token": "override-s3cr3t"})");
    LogCapture capture;
    Load();
    EXPECT_TRUE(Config::IsSecret("Token"));
    EXPECT_FALSE(Config::IsSecret("Plain"));
    EXPECT_EQ(Config::GetString("Token"), "override-s3cr3t");
    EXPECT_EQ(Config::GetInt("Token", 9), 9); // warns about the setting without its value
    Config::Set("Token", "set-s3cr3t");
    EXPECT_TRUE(Config::IsSecret("Token"));
    for (const auto& entry : capture.Entries()) {
        EXPECT_EQ(entry.message.find("s3cr3t"), std::string::npos) << entry.message;
    }
}

TEST_F(ConfigTest, BrokenFileIsReportedAndSkipped) {
    Write("content/Config/A.json", R"({"Kept": 1})");
    // The JSON is cut off after the key, so the file fails to parse as a whole; settings from
    // A.json must remain.
    Write("content/Config/B.json", R"({"Lost": )");
    LogCapture capture;
    Load();
    EXPECT_EQ(Config::GetInt("Kept", 0), 1);
    EXPECT_FALSE(Config::Has("Lost"));
    EXPECT_TRUE(capture.ContainsError("B.json"));
}

TEST_F(ConfigTest, FirstReadLoadsTheSourceContent) {
    // Load isn't called here: the read itself has to bring the settings in.
    EXPECT_TRUE(Config::Has("DeviceModel"));
}

// A run of capitals stays one word until its last letter begins the next, so AESKey splits as
// AES_KEY and the ID in TapClientID stays together. A digit belongs to the word before it, and
// dots, dashes and spaces become underscores.
TEST(ConfigNameTest, EnvironmentNameIsUpperSnakeCase) {
    struct Case {
        const char* name;
        const char* env;
    } cases[] = {{"StringKey", "ORVANE_STRING_KEY"}, {"giftHost", "ORVANE_GIFT_HOST"},
                 {"AESKey", "ORVANE_AES_KEY"},       {"TapClientID", "ORVANE_TAP_CLIENT_ID"},
                 {"Key2Name", "ORVANE_KEY2_NAME"},   {"with.dots-and space", "ORVANE_WITH_DOTS_AND_SPACE"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Config::EnvironmentName(c.name), c.env) << c.name;
    }
}

} // namespace
