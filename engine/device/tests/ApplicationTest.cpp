/*
 * Checks the Application class from its data folder through focus, pause and quit notices to
 * opening URLs and relaunching. The tests share process-wide state such as the settings, the
 * preferences file and the recorded command line, and some call StaticReset::ResetAll themselves
 * to see or force a fresh start. File work happens in temporary folders. The relaunch tests write
 * small shell scripts whose exit codes tell what the new process saw.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TempFolder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

TEST(ApplicationTest, PlatformAndVersion) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::platformName(), "Linux");
    EXPECT_EQ(Application::version(), ORVANE_VERSION);
}

TEST(ApplicationTest, TestsGetATemporaryDataFolderRemovedAtReset) {
    std::string dir = Application::persistentDataPath();
    EXPECT_TRUE(fs::is_directory(dir));
    // A second call must give the same folder, not make another one.
    EXPECT_EQ(Application::persistentDataPath(), dir);
    Application::NotifyQuit(); // a quit without a file-backed store writes nothing
    StaticReset::ResetAll();
    EXPECT_FALSE(fs::exists(dir));
    // After the reset the next call makes a new folder under another name.
    EXPECT_NE(Application::persistentDataPath(), dir);
}

TEST(ApplicationTest, DataDirFromOptionXdgOrHome) {
    EXPECT_EQ(Application::FindDataDir("/given"), "/given");
    // The environment belongs to the whole process, so the old values are copied before they are
    // overwritten and put back at the end. The copies are needed because setenv can invalidate
    // what getenv returned.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(Application::FindDataDir(""), "/xdg/orvane");
    // With XDG_DATA_HOME gone, the lookup falls back to the folder under HOME.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Application::FindDataDir(""), "/home/p/.local/share/orvane");
    if (!oldXdg.empty()) {
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    }
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(ApplicationTest, InitDesktopUsesTheDataFolderAndItsPreferencesFile) {
    const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
    // mkdtemp needs the name to end in six X characters and replaces them in place, so `pattern`
    // holds the real folder name afterwards.
    std::string pattern = ((root != nullptr ? fs::path(root) : fs::temp_directory_path()) / "desktop-XXXXXX").string();
    fs::create_directories(fs::path(pattern).parent_path());
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // This subfolder does not exist yet, so the check below shows that InitDesktop makes it.
    fs::path data = fs::path(pattern) / "orvane";
    Application::InitDesktop(data.string());
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(Application::persistentDataPath(), data.string());
    EXPECT_EQ(PlayerPrefs::filePath(), PlayerPrefs::FileIn(data.string()));
    StaticReset::ResetAll();
    EXPECT_TRUE(fs::is_directory(data)); // a real data folder is never removed
    EXPECT_EQ(PlayerPrefs::filePath(), "");
    // The reset leaves the folder alone, so the test removes it itself.
    fs::remove_all(pattern);
}

TEST(ApplicationTest, FocusPauseAndQuitReachListenersAndSavePreferences) {
    std::string file = Application::persistentDataPath() + "/prefs.json";
    PlayerPrefs::UseFile(file);
    std::vector<std::string> seen;
    Application::AddFocusChangedListener([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    int pauseId = Application::AddPauseListener([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    // Registered before the "quit" listener, so the test shows that one listener's exception does
    // not stop those after it.
    Application::AddQuittingListener([&] { throw std::runtime_error("listener fault"); });
    Application::AddQuittingListener([&] { seen.push_back("quit"); });

    PlayerPrefs::SetInt("a", 1);
    // Losing focus must both reach the listener and write the preferences file.
    Application::NotifyFocusChanged(false);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(fs::exists(file));

    PlayerPrefs::SetInt("a", 2);
    // With the file removed, its presence after the next notices tells which of them saved.
    fs::remove(file);
    Application::NotifyPause(false);
    EXPECT_FALSE(fs::exists(file)); // resuming does not save
    Application::NotifyPause(true);
    EXPECT_TRUE(fs::exists(file));

    // Without its listener, the second pause adds no entry to `seen`, which is why "pause" appears
    // there once.
    Application::RemoveListener(pauseId);
    Application::NotifyPause(true);
    // Set after the last pause, so the quit is the step that has to save the 3.
    PlayerPrefs::SetInt("a", 3);
    LogCapture capture;
    Application::NotifyQuit();
    // The exception ends up in the log instead of leaving NotifyQuit.
    EXPECT_TRUE(capture.Contains("listener fault"));
    PlayerPrefs::UseFile(file);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "resume", "pause", "quit"}));
}

TEST(ApplicationTest, QuitIsARequestForTheHost) {
    // Quit just records the request and its exit code; the process goes on running, or the checks
    // after it could not run.
    EXPECT_FALSE(Application::isQuitRequested());
    Application::Quit(3);
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(Application::exitCode(), 3);
}

// The accepted rows cover a query with a fragment, an upper-case scheme, and percent escapes with
// parentheses. The refused ones cover other schemes, a missing scheme or host, and characters that
// a shell or a header line would treat specially, such as `$`, backquotes, pipes, spaces, line
// breaks and the delete character.
TEST(ApplicationTest, OpenURLAcceptsOnlyPlainHttpAndHttps) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/page?a=1&b=2#top", true},
        {"HTTP://Example.com", true},
        {"https://example.com/%E7%9B%91?q=(1)", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"https://", false},
        {"https:///path", false},
        {"example.com", false},
        {"https://example.com/$(reboot)", false},
        {"https://example.com/`id`", false},
        {"https://example.com/a|sh", false},
        {"https://example.com/a>out", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\"", false},
        {"https://example.com/\x7f", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Application::IsOpenableURL(c.url), c.ok) << c.url;
    }
}

TEST(ApplicationTest, OpenURLInTestsRecordsInsteadOfLaunching) {
    LogCapture capture;
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    // A refused URL gives one warning and does not enter the opened list, which holds just the
    // accepted one at the end.
    EXPECT_EQ(capture.Count(LogType::Warning), 1u);
    EXPECT_TRUE(Application::OpenURL("https://example.com/"));
    EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{"https://example.com/"});
}

TEST(ApplicationTest, ReachabilityCanBeForcedBySetting) {
    struct Case {
        const char* setting;
        NetworkReachability expected;
    } cases[] = {{"NotReachable", NetworkReachability::NotReachable},
                 {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork},
                 {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork}};
    for (const auto& c : cases) {
        Config::Set("InternetReachability", c.setting);
        EXPECT_EQ(Application::internetReachability(), c.expected) << c.setting;
    }
    // An empty setting hands the answer back to detection. Its result depends on the machine, so
    // the test rules out one value instead of expecting one.
    Config::Set("InternetReachability", "");
    auto detected = Application::internetReachability(); // whatever this machine has, without a warning
    EXPECT_NE(detected, NetworkReachability::ReachableViaCarrierDataNetwork);
}

} // namespace

namespace {

// A shell script in the folder that exits with `code`.
std::string Script(const Engine::Testing::TempFolder& folder, const std::string& name, int code) {
    const fs::path path = folder.path() / name;
    // The stream is a temporary that closes at the end of this statement. The script is then
    // complete on disk and no longer open for writing, which Linux requires before it can be
    // executed.
    std::ofstream(path) << "#!/bin/sh\nexit " << code << "\n";
    // A new file has no execute permission, so it must be added before the script can run.
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
}

} // namespace

TEST(ApplicationTest, RelaunchNeedsACommandLineWhoseProgramCanStillRun) {
    Engine::Testing::TempFolder folder("relaunch");
    const std::string plain = (folder.path() / "plain").string();
    std::ofstream(plain) << "not a program\n";
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        bool ok;
    } cases[] = {
        {"", {}, false},                                      // nothing recorded
        {Script(folder, "game", 0), {}, false},               // no argv[0]
        {(folder.path() / "gone").string(), {"gone"}, false}, // deleted or moved since the start
        {folder.str(), {"dir"}, false},
        {plain, {"plain"}, false}, // not executable
        {Script(folder, "game", 0), {"game", "--headless"}, true},
    };
    for (const Case& c : cases) {
        // Clears the request and command line of the case before, so a success cannot leak into
        // the next row.
        StaticReset::ResetAll();
        LogCapture capture;
        Application::SetCommandLine(c.program, c.arguments);
        EXPECT_EQ(Application::Relaunch(), c.ok) << c.program;
        EXPECT_EQ(Application::isRelaunchRequested(), c.ok) << c.program;
        EXPECT_EQ(Application::isQuitRequested(), c.ok) << c.program; // a failed relaunch quits nothing
        // Each refusal must be logged as exactly one error, and a success as none.
        EXPECT_EQ(capture.Count(LogType::Error), c.ok ? 0u : 1u) << c.program;
    }
    // The last row succeeded, so this checks that a relaunch asks for a quit with code 0.
    EXPECT_EQ(Application::exitCode(), 0);
}

TEST(ApplicationTest, TheRecordedCommandLineIsTheRunningProgramWithItsArguments) {
    const char* argv[] = {"orvane", "--headless", "--data-dir", "/some where"};
    // The recorded program is the running executable, not argv[0]: "orvane" names no file here,
    // yet the relaunch is accepted.
    Application::RecordCommandLine(4, argv);
    EXPECT_TRUE(Application::Relaunch()); // the test executable itself is the program now
    EXPECT_TRUE(Application::isRelaunchRequested());
}

TEST(ApplicationTest, AfterShutdownTheRelaunchReplacesTheProcessWithTheSameCommandLine) {
    Engine::Testing::TempFolder folder("relaunch");
    const std::string script = (folder.path() / "game").string();
    // The new process sees the same arguments and the standard streams only.
    std::ofstream(script) << "#!/bin/sh\n[ \"$1\" = \"two words\" ] || exit 3\n"
                             "[ -e /proc/self/fd/3 ] && exit 4\nexit 7\n";
    fs::permissions(script, fs::perms::owner_all);
    // With no request, the exit code given comes back unchanged.
    EXPECT_EQ(Application::ExecRelaunchIfRequested(5), 5); // nothing asked for
    Application::SetCommandLine(script, {"game", "two words"});
    ASSERT_TRUE(Application::Relaunch());
    // A non-zero code also comes back unchanged, so the pending relaunch is skipped and the test
    // process survives this line.
    EXPECT_EQ(Application::ExecRelaunchIfRequested(2), 2); // the game ended with an error instead
    // The "threadsafe" style starts the test program afresh for the child and runs this test again
    // up to the death check, which suits a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // On success the child is replaced by the script, so the 7 comes from the script; std::exit is
    // reached just when the call returns.
    EXPECT_EXIT(std::exit(Application::ExecRelaunchIfRequested(0)), testing::ExitedWithCode(7), "");
}

TEST(ApplicationTest, AProgramThatCannotStartAfterShutdownEndsTheGameWithAnError) {
    Engine::Testing::TempFolder folder("relaunch");
    const std::string script = Script(folder, "game", 0);
    Application::SetCommandLine(script, {"game"});
    ASSERT_TRUE(Application::Relaunch());
    // Relaunch() accepted the script while it existed, so the failure can now show up only when
    // the process is to be replaced.
    fs::remove(script); // removed while the game shut down
    testing::internal::CaptureStderr();
    // The clean exit code 0 turns into 1, so whoever started the game can tell that the restart
    // failed.
    EXPECT_EQ(Application::ExecRelaunchIfRequested(0), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot restart the game"), std::string::npos);
}
