#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

// The platforms the game's code tells apart; this build always runs as LinuxPlayer.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// How the device reaches the internet.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The running application: platform, version, the player's data folder, frame rate target, focus, pause and quit.
//
// The host reports focus, pause and quit with the Notify... calls (after the behaviours' own callbacks); listeners
// run in the order they were added, and the player preferences are saved at focus loss, at pause and at quit.
// Until InitDesktop runs (tests), the data folder is a fresh temporary folder and OpenURL only records the URL.
class Application {
public:
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    // "Linux".
    static std::string platformName();
    // The build's version ("0.1.0").
    static std::string version();

    // Where the player's data lives: the folder given to InitDesktop, or in tests a temporary folder made on first
    // use (under $ORVANE_DATA_DIR_ROOT when set) and removed at the next engine reset.
    static std::string persistentDataPath();
    // The data folder the command line asks for: `option` when given, else $XDG_DATA_HOME/orvane, else
    // ~/.local/share/orvane.
    static std::string FindDataDir(const std::string& option);
    // Starts the desktop services: the data folder (made when missing), the player preferences file in it
    // (PlayerPrefs::FileIn) and the real URL opener.
    static void InitDesktop(const std::string& dataDir);

    // Frames per second the host aims for; -1 (the default) is the display's rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static bool isFocused();
    // Whether Quit was called; the host ends its loop and then calls NotifyQuit.
    static bool isQuitRequested();
    static int exitCode();
    static void Quit(int exitCode = 0);

    // Restarts the game: asks the host to quit as Quit(0) does, so that everything ends normally (behaviours told,
    // preferences saved, audio closed), and marks the recorded command line to run again; the game's runner then
    // calls ExecRelaunchIfRequested. False, with the reason logged and nothing quit, when there is nothing to run
    // again: no command line was recorded, or its program is no longer an executable file.
    static bool Relaunch();
    // Relaunch was asked for (what tests assert instead of a new process starting).
    static bool isRelaunchRequested();
    // The command line Relaunch runs again: the program's path and its arguments, argv[0] first.
    static void SetCommandLine(std::string program, std::vector<std::string> arguments);
    // Records this process's own command line: the running executable (/proc/self/exe) and argv.
    static void RecordCommandLine(int argc, const char* const* argv);
    // After the game has shut down: when Relaunch was asked for, replaces this process with the recorded command
    // line (same environment and standard streams; other descriptors and the signal mask are not passed on). Returns
    // `exitCode` when no relaunch was asked for or the game ended with an error (a non-zero `exitCode`), and 1 when
    // the program cannot be started, with the reason on standard error.
    static int ExecRelaunchIfRequested(int exitCode);

    // The host's reports.
    static void NotifyFocusChanged(bool focused);
    static void NotifyPause(bool paused);
    static void NotifyQuit();

    // Listeners: the returned id removes them again.
    static int AddFocusChangedListener(std::function<void(bool focused)> listener);
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static int AddQuittingListener(std::function<void()> listener);
    static void RemoveListener(int id);

    // The setting "InternetReachability" forces the answer; otherwise a network interface other than loopback that
    // is up and has an address counts as the local area network.
    static NetworkReachability internetReachability();

    // Opens an http or https URL in the desktop's browser ("xdg-open", started without a shell). Other URLs are
    // refused with a warning; returns whether the URL was handed on.
    static bool OpenURL(const std::string& url);
    // An absolute http or https URL with a host, made only of the characters a URL may hold (no white space, no
    // control characters, no quotes, backticks, pipes, angle brackets or braces, and no "$(").
    static bool IsOpenableURL(const std::string& url);
    // The URLs OpenURL accepted, in order (what tests assert instead of a browser opening).
    static std::vector<std::string> openedURLs();
};

} // namespace Engine
