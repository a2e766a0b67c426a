#pragma once

#include <functional>
#include <string>

namespace GamePlatform {

// How the game takes part in the age service.
struct AntiAddictionConfig {
    std::string gameId;
    bool useTapLogin = false;
    bool showSwitchAccount = false;
    std::string region = "CN";
    bool useAgeRange = true;
};

// The platform's age-verification and play-time service. Start-up asks the service for the player's age code; a
// player it does not know gets an identity page, opened in the browser and asked about until a person chose on it.
// While play is entered, a heartbeat reports the play time every "AntiAddictionHeartbeatSeconds" (60). The codes the
// service answers reach the status callback on the main thread: the start-up's code, and any code of entering or of a
// heartbeat other than 500 (which also ends the heartbeat). A failed request is logged as a warning; the game
// goes on.
class AntiAddiction {
public:
    using StatusCallback = std::function<void(int code, const std::string& message)>;

    // Sets the configuration and the callback (replacing earlier ones).
    static void Init(const AntiAddictionConfig& config, StatusCallback callback);
    static bool IsInited();
    // Starts the service for a player (ends what ran for an earlier one).
    static void Startup(const std::string& userId, bool isPlatformUser);
    // Play is entered: the heartbeat runs (one at most).
    static void EnterGame();
    // Play is left: the heartbeat stops and the time played is reported.
    static void LeaveGame();
    // The player leaves the service: everything stops.
    static void Exit();
    // Whether the heartbeat runs.
    static bool IsPlaying();
};

} // namespace GamePlatform
