// Hostile settings files, in the player's data dir and in the content's Config folder, for the game start and every
// tool: none of them crashes; a file that is not a flat enough JSON object is skipped with its error; the rest runs
// with the defaults of the settings it could not use.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/CliSupport.h"

namespace ORVANE::Journeys {
namespace {

struct HostileFile {
    const char* name;
    std::string text;
    bool skipped; // refused whole with "is not a JSON object of settings; it was skipped"
};

std::string Nested(int levels) {
    return "{\"Foo\": " + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

std::vector<HostileFile> HostileFiles() {
    return {
        {"nested 100000 levels deep", Nested(100000), true},
        {"nested one level past the limit", Nested(65), true},
        {"nested as deep as the limit", Nested(64), false},
        {"deep inside a secret value", "{\"Foo\": {\"value\": " + Nested(200) + ", \"secret\": true}}", true},
        {"not an object", "[1, 2, 3]", true},
        {"cut short", "{\"DeviceModel\": \"", true},
        {"wrong types",
         R"({"SecretPreferenceKeys": 5, "DeviceModel": ["a", {"b": null}], "InternetReachability": 7,
             "AudioClipDownloadTimeoutSeconds": "soon", "BuildIndex": {"value": [1], "secret": "yes"},
             "AudioDevice": false, "TolAudioLibraryPath": 12.5})",
         false},
        {"huge strings",
         "{\"DeviceModel\": \"" + std::string(2 << 20, 'x') + "\", \"" + std::string(256 << 10, 'k') +
             "\": \"v\", \"InternetReachability\": \"" + std::string(512 << 10, 'y') + "\"}",
         false},
    };
}

struct Command {
    const char* name;
    std::vector<std::string> arguments;
};

std::vector<Command> Commands(const ContentCopy& content) {
    const std::string chart = (content.path() / "Levels/Chapter1/AuroraDrift/Chart_EZ.txt").string();
    return {
        {"the game", {"--headless", "--frames", "3"}},
        {"prefs dump", {"prefs", "dump"}},
        {"crypt encrypt", {"crypt", "encrypt", "hello"}},
        {"chart check", {"chart", "check", chart}},
        {"progress show", {"progress", "show"}},
        {"version", {"version"}},
        {"video play", {"video", "play", (content.path() / "Videos/Splash/Title.webm").string(), "--seconds", "0.2"}},
    };
}

// One hostile file, in the data dir or in content/Config, under every command.
class HostileSettings : public testing::TestWithParam<std::tuple<bool, size_t>> {};

TEST_P(HostileSettings, EveryCommandSkipsTheFileOrUsesDefaultsAndNeverCrashes) {
    const auto [inDataDir, index] = GetParam();
    const HostileFile file = HostileFiles().at(index);
    ContentCopy content;
    TempFolder data("hostile-data");
    const fs::path where = inDataDir ? data.path() / "config.json" : content.config() / "Zz-Hostile.json";
    WriteText(where, file.text);
    for (const Command& command : Commands(content)) {
        SCOPED_TRACE(std::string(file.name) + (inDataDir ? " in the data dir, " : " in content/Config, ") +
                     command.name);
        std::vector<std::string> arguments{"--data-dir", data.str(), "--content", content.str()};
        arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
        const auto result = Orvane(arguments);
        EXPECT_EQ(result.signal, 0);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const std::string skipped = where.string() + " is not a JSON object of settings; it was skipped";
        EXPECT_EQ(result.err.find(skipped) != std::string::npos, file.skipped) << result.err.substr(0, 2000);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFileInBothPlaces, HostileSettings,
                         testing::Combine(testing::Bool(), testing::Range<size_t>(0, HostileFiles().size())),
                         [](const testing::TestParamInfo<std::tuple<bool, size_t>>& info) {
                             return std::string(std::get<0>(info.param) ? "DataDir" : "ContentConfig") + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
} // namespace ORVANE::Journeys
