// `orvane play`: plays one level through the real game scene, replaying a touch script (or the perfect touches of
// the chart) through the engine's input, and prints the final score record as JSON.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppCommands.h"
#include "audio/TolAudio.h"
#include "data/chart/ChartData.h"
#include "data/chart/ChartUtility.h"
#include "data/levels/ContentAssets.h"
#include "data/levels/LevelDataHelper.h"
#include "data/levels/LevelDataObject.h"
#include "data/levels/LevelHarder.h"
#include "data/records/ScoreRecord.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Debug.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/host/Boot.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/MainThread.h"
#include "engine/time/Clock.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/replay/JudgementLog.h"
#include "gameplay/replay/LevelRun.h"
#include "gameplay/replay/TouchScript.h"

namespace ORVANE::App {
namespace {

using ORVANE::Data::LevelHarder;
using ORVANE::Gameplay::Managers::LevelManager;
using ORVANE::Gameplay::Managers::ProgressManager;
using ORVANE::Gameplay::Replay::JudgementLog;
using ORVANE::Gameplay::Replay::TouchScript;

// Registers the play command and runs it. AddPlayCommand binds the flags to one shared
// PlayOptions, and the returned CommandRun passes a copy of it to Play. Play checks the level
// source, touches, screen, dpi and screenshot options before it boots the engine. It then gets a
// level from the content or from a chart file and hands it with the touches to a LevelRun, which
// drives the frames through a step function. Failures are thrown, and the CommandRun turns them
// into a line on stderr and exit code 1.
struct PlayOptions {
    std::string level;
    std::string difficulty = "EZ";
    std::string chart;
    bool plain = false;
    std::string music;
    std::string touches;
    std::string screen = "1920x1080";
    float dpi = 160;
    bool headless = false;
    // Either empty or exactly two strings, because the option is registered with expected(2). Play
    // relies on this when it reads index 1 after testing only for emptiness.
    std::vector<std::string> screenshotAt; // TIME FILE
};

// A failure that ends the command with exit code 1 and this reason.
struct PlayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The match is exact and case-sensitive, so "ez" throws. Both level builders come through here,
// which makes this the one check of --difficulty.
LevelHarder HarderOf(const std::string& abbr) {
    static const std::pair<const char*, LevelHarder> kHarders[] = {
        {"EZ", LevelHarder::Easy},  {"PL", LevelHarder::Parallel}, {"OV", LevelHarder::Rhythm},
        {"HC", LevelHarder::Havoc}, {"ER", LevelHarder::Error},    {"TE", LevelHarder::Test},
    };
    for (const auto& [name, harder] : kHarders) {
        if (abbr == name) {
            return harder;
        }
    }
    throw PlayError("--difficulty must be one of EZ, PL, OV, HC, ER, TE (not \"" + abbr + "\")");
}

// Binary mode keeps the bytes and line endings as they are on disk.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw PlayError("cannot read " + path);
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A UTF-8 byte order mark would sit in front of the first word and make the test for "ver," in
    // ChartFileLevel fail, so it is dropped here.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

// Runs the reader with its error lines caught, so a failure can name its reason.
template <class F> auto WithReasons(F read, std::string& reason) {
    const int sink = Engine::Debug::AddSink([&reason](const Engine::LogEntry& entry) {
        // The first error is kept and later ones are ignored, so a follow-on error cannot replace
        // the message that came before it.
        if ((entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception) && reason.empty()) {
            reason = entry.message;
        }
    });
    auto result = read();
    // The sink holds a reference to the caller's string, so it is taken out once the read is done;
    // a later log line would otherwise write through that reference.
    Engine::Debug::RemoveSink(sink);
    return result;
}

// Picks the first level asset whose identifier equals --level and proves that its chart loads for
// the chosen difficulty. The chart itself is only tested for null and dropped; what goes back is
// the level object with UsingLevelHarder set on it.
std::shared_ptr<ORVANE::Data::LevelData> ContentLevel(const PlayOptions& play) {
    using ORVANE::Data::DataAssets::LevelDataObject;
    const LevelHarder harder = HarderOf(play.difficulty);
    for (const auto& asset : Engine::Resources::LoadAll<LevelDataObject>("Levels")) {
        const auto& level = asset->CurrentData();
        // An asset can come without level data; it is passed over like one with another
        // identifier.
        if (level == nullptr || level->identifier != play.level) {
            continue;
        }
        std::string reason;
        const auto chart =
            WithReasons([&] { return ORVANE::Data::LevelDataHelper::LoadChart(*level, harder); }, reason);
        if (chart == nullptr) {
            throw PlayError("the level \"" + play.level + "\" has no readable " + play.difficulty + " chart" +
                            (reason.empty() ? "" : ": " + reason));
        }
        level->UsingLevelHarder = harder;
        return level;
    }
    throw PlayError("the content has no level \"" + play.level + "\"");
}

std::shared_ptr<ORVANE::Data::LevelData> ChartFileLevel(const PlayOptions& play) {
    std::string text = ReadFile(play.chart);
    // Plain text is encoded first because ReadChart gets the encoded form. A text that already
    // starts with "ver," goes through unchanged, even with --plain.
    if (play.plain && !text.starts_with("ver,")) {
        text = ORVANE::Utils::ChartUtility::EncodeChartKeyword(text);
    }
    std::string reason;
    std::shared_ptr<ORVANE::Data::ChartData> chart =
        WithReasons([&] { return ORVANE::Utils::ChartUtility::ReadChart(text); }, reason);
    if (chart == nullptr) {
        // A logged error is quoted when there is one. The hint about --plain appears only when
        // nothing was logged and the flag was not given.
        throw PlayError(
            play.chart + " is not a readable chart" +
            (reason.empty() ? std::string(play.plain ? "" : " (use --plain for plain digits)") : ": " + reason));
    }
    auto level = std::make_shared<ORVANE::Data::LevelData>();
    // The file name without folder and extension serves as identifier and music name, so
    // "charts/demo.txt" becomes "demo".
    level->identifier = std::filesystem::path(play.chart).stem().string();
    level->musicName = level->identifier;
    level->isDebug = true;
    // The level offers just the one difficulty asked for, so the offered and the used difficulty
    // are the same flag.
    level->levelHarder = HarderOf(play.difficulty);
    level->UsingLevelHarder = level->levelHarder;
    level->levelDifficulty.assign(5, 0.0f);
    level->UsingChart = std::move(chart);
    return level;
}

// The switch has no default, so a compiler can warn when an enumerator has no case. A value
// outside the enum falls through to "?".
const char* AccuracyName(ORVANE::Gameplay::Managers::HitAccuracy accuracy) {
    switch (accuracy) {
    case ORVANE::Gameplay::Managers::HitAccuracy::Precise:
        return "Precise";
    case ORVANE::Gameplay::Managers::HitAccuracy::Great:
        return "Great";
    case ORVANE::Gameplay::Managers::HitAccuracy::Blur:
        return "Blur";
    case ORVANE::Gameplay::Managers::HitAccuracy::Miss:
        return "Miss";
    }
    return "?";
}

// The enum's number is the index into the table, so the names must stay in the enum's order: 0
// gives "False" and 7 gives "Ov". The bound 8 is the table's length and must change with it; -1 or
// 8 gives "?".
const char* GradeName(ORVANE::Data::Records::ScoreRecord::ResultLevel level) {
    static const char* kNames[] = {"False", "C", "B", "A", "S", "Ex", "Exp", "Ov"};
    const int index = static_cast<int>(level);
    return index >= 0 && index < 8 ? kNames[index] : "?";
}

const char* ComboStateName(ORVANE::Data::Records::ScoreRecord::ComboState state) {
    switch (state) {
    case ORVANE::Data::Records::ScoreRecord::ComboState::AllPrecise:
        return "AllPrecise";
    case ORVANE::Data::Records::ScoreRecord::ComboState::FullCombo:
        return "FullCombo";
    case ORVANE::Data::Records::ScoreRecord::ComboState::AllClear:
        return "AllClear";
    case ORVANE::Data::Records::ScoreRecord::ComboState::Failed:
        return "Failed";
    }
    return "?";
}

// An ordered_json keeps keys in the order they are added, so the lines below also set the order of
// the printed record.
nlohmann::ordered_json Report(const ORVANE::Data::Records::ScoreRecord& record,
                              const std::vector<JudgementLog::Judgement>& log) {
    nlohmann::ordered_json json;
    json["Precise"] = static_cast<int>(record.Precise);
    json["Great"] = static_cast<int>(record.Great);
    json["Blur"] = static_cast<int>(record.Blur);
    json["Miss"] = static_cast<int>(record.Miss);
    json["MaxCombo"] = static_cast<int>(record.MaxCombo);
    json["NoteCount"] = static_cast<int>(record.NoteCount);
    json["Score"] = static_cast<int>(record.ToFixedScore());
    json["Grade"] = GradeName(record.ToResultLevel());
    json["ComboState"] = ComboStateName(record.ToComboState());
    json["Accuracy"] = record.ToAccuracy();
    // This reference points into the object's own storage. An ordered_json keeps its members in a
    // vector, so adding another key to json while the loop still uses the reference could leave it
    // dangling; the judgements therefore come last.
    auto& judgements = json["Judgements"] = nlohmann::ordered_json::array();
    for (const auto& j : log) {
        // Every inner pair starts with a string, which makes the library build an object from the
        // list and not an array of arrays.
        judgements.push_back({{"Track", j.track},
                              {"Note", j.note},
                              {"Type", static_cast<int>(j.type)},
                              {"Accuracy", AccuracyName(j.accuracy)},
                              {"Time", j.time}});
    }
    return json;
}

// Takes the options by value so that the global headless flag can be merged in without changing
// the parsed ones. Returns 0, or 1 when only the screenshot failed; other failures leave as
// exceptions.
int Play(const GameOptions& options, PlayOptions play) {
    play.headless = play.headless || options.headless;
    // The two are equal when both are empty or both are given, so one test refuses both cases.
    // With --level alone it compares false with true and passes.
    if (play.level.empty() == play.chart.empty()) {
        throw PlayError("give either --level ID or --chart FILE");
    }
    if (play.touches.empty()) {
        throw PlayError("--touches FILE (or --touches perfect) is required");
    }
    int width = 0;
    int height = 0;
    // Both numbers must be read, so "1920x" stops at one conversion and is refused; "0x600" is
    // read but fails the range test.
    if (std::sscanf(play.screen.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        throw PlayError("--screen must be WIDTHxHEIGHT in pixels (not \"" + play.screen + "\")");
    }
    // Written as a negated comparison so that NaN is refused too; dpi <= 0 would be false for NaN
    // and let it through.
    if (!(play.dpi > 0)) {
        throw PlayError("--dpi must be more than 0");
    }
    std::optional<double> shotTime;
    std::string shotFile;
    if (!play.screenshotAt.empty()) {
        if (play.headless) {
            throw PlayError("--screenshot-at needs the game window; nothing is drawn with --headless");
        }
        char* end = nullptr;
        shotTime = std::strtod(play.screenshotAt[0].c_str(), &end);
        // Three ways to fail: no number at all, text left after it as in "12s", and values such as
        // "inf" or "nan" that strtod accepts.
        if (end == play.screenshotAt[0].c_str() || *end != '\0' || !std::isfinite(*shotTime)) {
            throw PlayError("--screenshot-at TIME FILE: TIME is not a number of seconds");
        }
        shotFile = play.screenshotAt[1];
    }
    std::vector<ORVANE::Gameplay::Replay::TouchSample> samples;
    // The word "perfect" is taken before any file is looked for. The samples then stay empty, and
    // LevelRun receives no list at all instead of an empty one.
    const bool perfect = play.touches == "perfect";
    if (!perfect) {
        try {
            samples = TouchScript::Load(play.touches);
        } catch (const std::exception& e) {
            // The loader's reason is kept and the script's path added, since several files can be
            // named on one command line.
            throw PlayError(std::string(e.what()) + " in " + play.touches);
        }
    }

    // The engine as a tool starts it, with the player's own data left alone: preferences live in memory.
    const Engine::BootPaths paths = Engine::Boot(options.ForBoot(Engine::BootMode::Tool));
    Engine::MainThread::SetCurrentAsMain();
    Engine::Resources::SetRoot(paths.contentDir);
    Engine::PlayerPrefs::UseMemory();
    ORVANE::Data::DataAssets::ContentAssets::RegisterAll();
    // Leaves stderr to the command's own messages. WithReasons collects chart errors through a
    // sink instead.
    Engine::Debug::SetEchoToStderr(false);

    // Both ways run the frame loop on the same fixed step, with the music rendered on demand, so a replay gives the
    // same judgements in the window as headless; the window keeps to real time so it can be watched.
    Engine::AudioSettings::UseManualDevice(true);
    // Exactly one of the two is created. From here on, which pointer is set decides how a frame
    // runs and whether a screenshot is possible.
    std::unique_ptr<Engine::HeadlessHost> headless;
    std::unique_ptr<Engine::DesktopHost> window;
    if (play.headless) {
        headless = std::make_unique<Engine::HeadlessHost>();
        // There is no window to take a size from, so the screen size is set directly.
        Engine::Screen::SetSize(width, height);
    } else {
        auto settings = Engine::DesktopHostSettings::FromConfig();
        settings.width = width;
        settings.height = height;
        // Holds the window at the size given by --screen for the whole run.
        settings.resizable = false;
        // Game time must come from the fixed steps and not from the wall clock, or a slow machine
        // would change the judgements.
        settings.clock = std::make_shared<Engine::ManualClock>();
        window = std::make_unique<Engine::DesktopHost>(settings);
        // The window's step renders the native output itself (below).
        setenv("TOLAUDIO_DEVICE", "manual", 1);
    }
    Engine::Screen::SetDpi(play.dpi);
    // The step function is defined before the LevelRun exists, so it reaches the run through this
    // pointer, which stays null until the run is built.
    ORVANE::Gameplay::Replay::LevelRun* running = nullptr;
    auto next = std::chrono::steady_clock::now();
    // Advances one frame. LevelRun calls it for every frame, so the order inside sets what the
    // game sees: in the window, first the music moves on, then the coming touches are delivered,
    // then the frame runs.
    auto step = [&] {
        if (headless) {
            headless->Step();
            return;
        }
        constexpr double kStep = 1.0 / 60.0;
        Tolvex::Audio::TolAudio::AdvanceManualOutput(kStep);
        if (running != nullptr) {
            running->DeliverComing();
        }
        window->Step();
        // The deadline moves on from the previous deadline and not from the current time, so small
        // oversleeps do not add up and the average stays at 60 frames per second.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kStep));
        if (next > std::chrono::steady_clock::now()) {
            std::this_thread::sleep_until(next);
        } else {
            // A late frame restarts the schedule from now. After a 50 ms frame the deadline would
            // lie about 33 ms in the past, and without this the next frames would rush to catch
            // up.
            next = std::chrono::steady_clock::now();
        }
    };

    // Must come after the content root and the asset types are set, since ContentLevel loads from
    // the "Levels" resources.
    auto level = play.chart.empty() ? ContentLevel(play) : ChartFileLevel(play);
    std::shared_ptr<Engine::AudioClip> music;
    if (!play.music.empty()) {
        std::string error;
        music = Engine::AudioClip::Load(play.music, &error);
        if (music == nullptr) {
            throw PlayError("cannot read the music " + play.music + (error.empty() ? "" : ": " + error));
        }
    }
    // The touch list is moved into the run, so samples must not be read after this. An absent list
    // means perfect play.
    ORVANE::Gameplay::Replay::LevelRun run(level, music,
                                           perfect ? std::nullopt : std::make_optional(std::move(samples)));
    running = &run;
    bool shot = false;
    int code = 0;
    // The callback returns true every time, so neither a taken nor a failed screenshot changes
    // what it tells the run. A failed one only sets the exit code, and the score is still printed.
    run.Run(step, headless != nullptr, [&] {
        // The screenshot is taken once, on the first frame whose song time has reached the wanted
        // time. HasLevel stands before NowTime so that the time is not asked for without a level.
        if (window && shotTime && !shot && LevelManager::HasLevel() && ProgressManager::NowTime() >= *shotTime) {
            shot = true;
            if (!window->SaveScreenshot(shotFile)) {
                std::fprintf(stderr, "orvane play: cannot save the screenshot to %s\n", shotFile.c_str());
                code = 1;
            }
        }
        return true;
    });
    // The report is turned into text while the run and the engine are still up.
    const std::string text = Report(*run.Record(), run.Judgements()).dump(2);
    std::printf("%s\n", text.c_str());
    Engine::Shutdown();
    window.reset();
    return code;
}

} // namespace

// The parser writes to the options after this function has returned, so they live in a shared_ptr
// that the returned function also holds. The global options are captured by reference and must
// outlive that function.
CommandRun AddPlayCommand(CLI::App& parent, const GameOptions& options) {
    CLI::App* play = parent.add_subcommand("play", "Play one level with a touch replay and print its score as JSON");
    auto values = std::make_shared<PlayOptions>();
    play->add_option("--level", values->level, "A level of the content, by identifier");
    play->add_option("--difficulty", values->difficulty, "EZ, PL, OV, HC, ER or TE (default EZ)");
    play->add_option("--chart", values->chart, "A chart file outside the content");
    play->add_flag("--plain", values->plain, "The chart file is written with plain digits");
    play->add_option("--music", values->music, "The song of --chart (without it the song ends after the last note)");
    play->add_option("--touches", values->touches, "A touch script (TIME FINGER PHASE X Y lines) or \"perfect\"");
    play->add_option("--screen", values->screen, "The screen size, WIDTHxHEIGHT (default 1920x1080)");
    play->add_option("--dpi", values->dpi, "The screen's dots per inch (default 160)");
    play->add_flag("--headless", values->headless, "Run at 60 frames per second of game time without a window");
    play->add_option("--screenshot-at", values->screenshotAt, "TIME FILE: save the frame at that song time")
        ->expected(2);
    return CommandRun([&options, values]() -> int {
        try {
            return Play(options, *values);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvane play: %s\n", e.what());
            // Errors in the options also end up here, before Boot has run, so Shutdown must accept
            // an engine that was not started.
            Engine::Shutdown();
            return 1;
        }
    });
}

} // namespace ORVANE::App
