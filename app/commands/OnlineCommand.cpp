// `orvane online versions|gift|login|logout|cloud latest|cloud sync`: the published version codes, the gift-code
// request, the platform login and the cloud save, through the online services' own code paths, for support and
// tests.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/AppCommands.h"
#include "engine/device/Application.h"
#include "engine/host/Boot.h"
#include "engine/tasks/MainThread.h"
#include "online/OrvNetwork.h"
#include "online/offline/OrvNetworkOffline.h"
#include "online/taptap/OrvNetworkTap.h"
#include "services/global/OrvPrefs.h"

namespace ORVANE::App {
namespace {

using ORVANE::Network::TapTap::OrvNetworkTap;

// Filled by the parser and read when the command runs. characterGiven separates an id given as
// empty text from one not given at all.
struct OnlineOptions {
    std::string code;
    std::string characterId;
    bool characterGiven = false;
    bool force = false;
};

// Runs the main thread's queue until the task is over (the requests finish there). A page the task opens in the
// browser is also named on standard error, for a terminal without a browser.
template <class T> T Finish(const Engine::Task<T>& task, std::chrono::seconds limit = std::chrono::minutes(2)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Starts at the number of pages opened so far, so older ones are not named again: with two
    // already open, the first one printed is index 2.
    std::size_t named = Engine::Application::openedURLs().size();
    while (!task.IsCompleted()) {
        // The limit ends the wait by an exception; nothing here cancels the task itself.
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("no answer in time");
        }
        // The loop has to pump on this thread, since a request whose last step waits in the queue
        // would otherwise stay incomplete until the limit.
        Engine::MainThread::Pump();
        const auto opened = Engine::Application::openedURLs();
        // Runs after each pump and before the next completion test, so a page opened in the task's
        // last step is still named.
        for (; named < opened.size(); ++named) {
            std::fprintf(stderr, "Opened in the browser: %s\n", opened[named].c_str());
        }
        // A short sleep keeps the wait from using a whole processor core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.Result();
}

// The platform backend, initialised and made current; false when it cannot be used.
OrvNetworkTap& PlatformBackend(const GameOptions& options) {
    Engine::Boot(options.ForBoot(Engine::BootMode::Game));
    OrvNetworkTap& backend = Utils::Singleton::OrvSingleton<OrvNetworkTap>::Instance();
    // Failure leaves by exception, so callers can use the returned backend without a test. The
    // backend becomes current only after this succeeds.
    if (!Finish(backend.InitNetwork())) {
        throw std::runtime_error("the platform cannot be reached (no internet, or its settings are wrong)");
    }
    Network::OrvNetwork::SetCurrentNetwork(&backend);
    return backend;
}

int LogIn(const GameOptions& options) {
    OrvNetworkTap& backend = PlatformBackend(options);
    // A login waits for a person on the page: up to the login code's five minutes.
    const bool loggedIn =
        Finish(backend.LogInAccountCached()) || Finish(backend.LogInAccount(), std::chrono::seconds(330));
    nlohmann::ordered_json out;
    out["loggedIn"] = loggedIn;
    out["name"] = backend.GetAccountName();
    std::printf("%s\n", out.dump(2).c_str());
    return loggedIn ? 0 : 1;
}

int LogOut(const GameOptions& options) {
    OrvNetworkTap& backend = PlatformBackend(options);
    // The result is ignored on purpose of the flow: having no remembered login is no error here,
    // and the sign-out below is attempted either way.
    Finish(backend.LogInAccountCached());
    const bool done = Finish(backend.LogOutAccount());
    nlohmann::ordered_json out;
    // Printed from the backend's state after the attempt, while the exit code follows the result
    // of the sign-out call.
    out["loggedIn"] = backend.IsAccountLogged();
    std::printf("%s\n", out.dump(2).c_str());
    return done ? 0 : 1;
}

// The platform backend with the remembered login; throws when there is none.
OrvNetworkTap& SignedIn(const GameOptions& options) {
    OrvNetworkTap& backend = PlatformBackend(options);
    // Unlike LogIn, this does not go on to the browser page, so the cloud commands do not wait for
    // a person.
    if (!Finish(backend.LogInAccountCached())) {
        throw std::runtime_error("not signed in: run `orvane online login` first");
    }
    return backend;
}

int CloudLatest(const GameOptions& options) {
    OrvNetworkTap& backend = SignedIn(options);
    const OrvNetworkTap::LatestSave latest = Finish(backend.FindLatestSave());
    // A failed read must not look like an empty cloud: it throws and exits 1, whereas having no
    // save prints "found": false and exits 0.
    if (latest.state == OrvNetworkTap::LatestSave::State::Failed) {
        throw std::runtime_error("the newest cloud save could not be read");
    }
    const bool found = latest.state == OrvNetworkTap::LatestSave::State::Found;
    nlohmann::ordered_json out;
    out["found"] = found;
    if (found) {
        const auto counts = Global::OrvPrefs::GetComboStatesCount(latest.body);
        out["device"] = latest.body.LastSaveDevice;
        out["saveTimestamp"] = latest.body.LastSaveTimestamp;
        out["comboCounts"] = {counts[0], counts[1], counts[2]};
    }
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

int CloudSync(const GameOptions& options, bool force) {
    using Decision = Network::OrvNetwork::UploadDecision;
    OrvNetworkTap& backend = SignedIn(options);
    Decision decision;
    // With --force this preset stands and the cloud is not consulted, so cloudDevice keeps its
    // initial value in the output.
    decision.action = Decision::Action::Upload;
    if (!force) {
        decision = Finish(Network::OrvNetwork::DecideUpload());
    }
    // The word for not uploading: "conflict" for that decision and "failed" for any other. If the
    // decision is to upload, the next step replaces it by that outcome.
    std::string action = decision.action == Decision::Action::Conflict ? "conflict" : "failed";
    if (decision.action == Decision::Action::Upload) {
        action = Finish(backend.UploadNewGameSave(Global::OrvPrefs::CurrentPrefs())) ? "uploaded" : "failed";
    }
    nlohmann::ordered_json out;
    out["action"] = action;
    out["cloudDevice"] = decision.cloudDevice;
    std::printf("%s\n", out.dump(2).c_str());
    // A conflict and a failure both exit 1; a script has to read "action" to tell them apart.
    return action == "uploaded" ? 0 : 1;
}

int PrintVersions(const GameOptions& options) {
    Engine::Boot(options.ForBoot(Engine::BootMode::Tool));
    // Finish pumps the main thread's queue from this thread, so this thread is declared the main
    // one before the first request.
    Engine::MainThread::SetCurrentAsMain();
    OrvNetworkTap::InitCloudStorageShared();
    nlohmann::ordered_json out;
    // The requests run one after the other, each with its own two-minute limit, so the command may
    // take up to about four minutes.
    out["LatestVersionCode"] = Finish(OrvNetworkTap::GetLatestVersionCodeAsync());
    out["MinimumVersionCode"] = Finish(OrvNetworkTap::GetMinimumVersionCodeAsync());
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

int RedeemCode(const GameOptions& options, const OnlineOptions& gift) {
    Engine::Boot(options.ForBoot(Engine::BootMode::Game));
    // The offline account is asked for its id only when none was given; an id given as empty text
    // is sent as it is.
    const std::string character =
        gift.characterGiven
            ? gift.characterId
            : Utils::Singleton::OrvSingleton<Network::Offline::OrvNetworkOffline>::Instance().CharacterId();
    const OrvNetworkTap::GiftResult result = Finish(OrvNetworkTap::RequestGifts(gift.code, character));
    nlohmann::ordered_json out;
    out["success"] = result.Success;
    // Created as an array up front so that a reply without gifts prints [] and not null.
    out["gifts"] = nlohmann::ordered_json::array();
    for (const auto& item : result.Gifts) {
        out["gifts"].push_back({{"name", item.Name}, {"number", item.Number}});
    }
    out["error"] = result.ErrorLine;
    std::printf("%s\n", out.dump(2).c_str());
    // The exit code follows the gifts, not the success field: a successful reply with an empty
    // list still exits 1.
    return result.Gifts.empty() ? 1 : 0;
}

} // namespace

CommandRun AddOnlineCommand(CLI::App& parent, const GameOptions& options) {
    CLI::App* online = parent.add_subcommand(
        "online", "The online services: published version codes, gift codes, the platform login and the cloud save");
    online->require_subcommand(1);
    // Lets an option unknown to a subcommand be tried on its parent, so the program's general
    // options may also follow the subcommand. The search climbs one level at a time, so each level
    // below has to allow it too.
    online->fallthrough();
    auto state = std::make_shared<OnlineOptions>();
    CLI::App* versions = online->add_subcommand("versions", "Print the latest and minimum version codes as the "
                                                            "launch check reads them (-1: none could be read)");
    versions->fallthrough();
    CLI::App* gift = online->add_subcommand("gift", "Redeem a gift code and print what it gave; exit 1 without gifts");
    gift->fallthrough();
    gift->add_option("code", state->code, "The gift code, as typed")->required();
    // The callback runs only when the option appears on the command line, which is how RedeemCode
    // learns that an id was given.
    gift->add_option("--character-id", state->characterId, "The character id to send (default: the offline account's)")
        ->each([state](const std::string&) { state->characterGiven = true; });
    CLI::App* login = online->add_subcommand(
        "login", "Sign in on the game platform (the remembered login, else a page opened in the browser)");
    login->fallthrough();
    CLI::App* logout = online->add_subcommand("logout", "Sign out of the game platform");
    logout->fallthrough();
    CLI::App* cloud = online->add_subcommand("cloud", "The cloud save of the signed-in player");
    cloud->require_subcommand(1);
    cloud->fallthrough();
    CLI::App* latest = cloud->add_subcommand("latest", "Print the newest cloud save: device, time and combo counts");
    latest->fallthrough();
    CLI::App* sync = cloud->add_subcommand(
        "sync", "Upload this store unless the cloud holds another device's save; exit 0 only when uploaded");
    sync->fallthrough();
    sync->add_flag("--force", state->force, "Upload without looking at the cloud");
    return CommandRun([&options, state, versions, gift, login, logout, latest] {
        if (versions->parsed()) {
            return PrintVersions(options);
        }
        if (gift->parsed()) {
            return RedeemCode(options, *state);
        }
        if (login->parsed()) {
            return LogIn(options);
        }
        if (logout->parsed()) {
            return LogOut(options);
        }
        // Sync needs no test of its own: both levels require a subcommand, so once the others are
        // ruled out it is the one left.
        return latest->parsed() ? CloudLatest(options) : CloudSync(options, state->force);
    });
}

} // namespace ORVANE::App
