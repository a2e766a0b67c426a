/*
 * Runs two polling loops against the age service, one for start-up and one for the heartbeat, both
 * as forgotten coroutines over one shared state. Startup must follow Init and sets the player id
 * that EnterGame needs. The public calls never cancel a loop directly: they raise a generation
 * counter, and the loop compares its own number after each wait. Codes from the service go through
 * Deliver to the callback, while failed requests only reach the log.
 */
#include "platform/gameplatform/AntiAddiction.h"

#include <optional>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/tasks/Delay.h"
#include "engine/time/Time.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {
namespace {

constexpr int kPlaying = 500;

struct AntiState {
    bool inited = false;
    AntiAddictionConfig config;
    AntiAddiction::StatusCallback callback;
    std::string userId;
    bool isPlatformUser = false;
    // Each start-up and each enter or leave starts a new generation; a loop of an older one ends at its next step.
    int startupGeneration = 0;
    // Separate from the start-up counter, so that leaving play does not end a start-up still
    // waiting for its answer.
    int playGeneration = 0;
    bool playing = false;
    double lastReport = 0;
};

AntiState& State() {
    static AntiState& state = Engine::StaticReset::MakeState<AntiState>("GamePlatform::AntiAddiction");
    return state;
}

int Milliseconds(const char* setting, int def) {
    const double seconds = Engine::Config::GetDouble(setting, def);
    return seconds > 0 ? static_cast<int>(seconds * 1000) : def * 1000;
}

void Deliver(int code, const std::string& message) {
    // Calling an empty std::function throws, so a missing callback drops the code.
    if (State().callback) {
        State().callback(code, message);
    }
}

// The reply's code, or nothing when the request failed (logged).
// A platform user's start-up carries its login, so the service can check that the id is its own.
Engine::Task<std::optional<nlohmann::json>> Ask(std::string route, nlohmann::json body, bool asUser = false) {
    try {
        // A platform user without a stored login still asks, through the plain request.
        if (asUser && PlatformConnection::HasUserToken()) {
            co_return co_await PlatformConnection::RequestAsUser("POST", "/anti-addiction/" + route, std::move(body));
        }
        co_return co_await PlatformConnection::Request("POST", "/anti-addiction/" + route, std::move(body));
    } catch (const PlatformException& error) {
        Engine::Debug::LogWarning("GamePlatform: the age service did not answer (" + route + "): " + error.what());
    }
    co_return std::nullopt;
}

// A missing or non-integer code becomes -1. Start-up then delivers -1 as its final answer, and the
// heartbeat ends play with it.
int CodeOf(const nlohmann::json& reply) {
    const auto it = reply.find("code");
    return it != reply.end() && it->is_number_integer() ? it->get<int>() : -1;
}

// Gives the seconds since the last report and moves the mark, so that no interval is counted
// twice: with the mark at 100, a call at 160 gives 60 and one at 175 gives 15. Call it only when
// the result will be sent, since a second call starts from the new mark.
double PlayedSinceReport() {
    const double now = Engine::Time::realtimeSinceStartup();
    const double seconds = now - State().lastReport;
    State().lastReport = now;
    return seconds > 0 ? seconds : 0;
}

Engine::Task<> RunStartup(int generation, std::string userId, bool isPlatformUser) {
    nlohmann::json body = {{"userId", userId}, {"isPlatformUser", isPlatformUser}};
    bool opened = false;
    for (;;) {
        std::optional<nlohmann::json> reply = co_await Ask(std::string("startup"), body, isPlatformUser);
        // A failed request ends the start-up without a callback. The generation is compared after
        // the wait, because Startup or Exit may have run meanwhile and this answer would belong to
        // an earlier player.
        if (!reply || generation != State().startupGeneration) {
            co_return;
        }
        const int code = CodeOf(*reply);
        // Only code 0 together with a session means the player still has to choose; any other
        // reply is final.
        if (code != 0 || !reply->contains("session")) {
            Deliver(code, reply->value("status", ""));
            co_return;
        }
        // The identity page waits for a person; ask again until they chose.
        if (!opened && reply->contains("url") && (*reply)["url"].is_string()) {
            Engine::Application::OpenURL((*reply)["url"].get<std::string>());
            opened = true;
        }
        // The next ask carries the session, which ties it to the identity page already opened.
        body["session"] = (*reply)["session"];
        co_await Engine::Delay(Milliseconds("AntiAddictionPollSeconds", 2), Engine::DelayType::Realtime);
        if (generation != State().startupGeneration) {
            co_return;
        }
    }
}

Engine::Task<> RunHeartbeat(int generation, std::string userId) {
    nlohmann::json enter = {{"userId", userId}};
    std::optional<nlohmann::json> reply = co_await Ask(std::string("enter"), std::move(enter));
    for (;;) {
        if (generation != State().playGeneration) {
            co_return;
        }
        // An empty reply is a failed request and does not end play: the loop waits and sends the
        // next heartbeat.
        if (reply && CodeOf(*reply) != kPlaying) {
            // Cleared before the callback runs, so that the callback may call EnterGame again;
            // with the flag still set that call would return at once.
            State().playing = false;
            Deliver(CodeOf(*reply), "");
            co_return;
        }
        co_await Engine::Delay(Milliseconds("AntiAddictionHeartbeatSeconds", 60), Engine::DelayType::Realtime);
        if (generation != State().playGeneration) {
            co_return;
        }
        nlohmann::json beat = {{"userId", userId}, {"seconds", PlayedSinceReport()}};
        reply = co_await Ask(std::string("heartbeat"), std::move(beat));
    }
}

} // namespace

void AntiAddiction::Init(const AntiAddictionConfig& config, StatusCallback callback) {
    AntiState& state = State();
    state.config = config;
    state.callback = std::move(callback);
    state.inited = true;
}

bool AntiAddiction::IsInited() {
    return State().inited;
}

void AntiAddiction::Startup(const std::string& userId, bool isPlatformUser) {
    AntiState& state = State();
    if (!state.inited || userId.empty()) {
        return;
    }
    if (state.playing && userId != state.userId) {
        // Must come before the new id is stored, because LeaveGame reports the time under the id
        // in the state. The same player starting again keeps the heartbeat.
        LeaveGame();
    }
    state.userId = userId;
    state.isPlatformUser = isPlatformUser;
    RunStartup(++state.startupGeneration, userId, isPlatformUser).Forget();
}

void AntiAddiction::EnterGame() {
    AntiState& state = State();
    if (!state.inited || state.userId.empty() || state.playing) {
        return;
    }
    state.playing = true;
    // The play time counts from here; without this the first heartbeat would include the time
    // before play was entered.
    state.lastReport = Engine::Time::realtimeSinceStartup();
    RunHeartbeat(++state.playGeneration, state.userId).Forget();
}

void AntiAddiction::LeaveGame() {
    AntiState& state = State();
    if (!state.playing) {
        return;
    }
    state.playing = false;
    // Ends the heartbeat loop at its next check, even if play is entered again before then, since
    // EnterGame raises the number once more.
    ++state.playGeneration;
    Ask(std::string("leave"), {{"userId", state.userId}, {"seconds", PlayedSinceReport()}}).Forget();
}

void AntiAddiction::Exit() {
    AntiState& state = State();
    if (state.userId.empty()) {
        return;
    }
    // Read before the flag is cleared; a player who was not playing reports 0 seconds.
    const double seconds = state.playing ? PlayedSinceReport() : 0;
    state.playing = false;
    ++state.playGeneration;
    ++state.startupGeneration;
    Ask(std::string("exit"), {{"userId", state.userId}, {"seconds", seconds}}).Forget();
    // The request body already holds its own copy of the id. With the id empty, EnterGame and a
    // second Exit do nothing until the next Startup.
    state.userId.clear();
}

bool AntiAddiction::IsPlaying() {
    return State().playing;
}

} // namespace GamePlatform
