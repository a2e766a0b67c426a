// `orvane online versions|gift`: the published version codes and the gift-code request, through the online
// services' own code paths, for support and tests.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/AppCommands.h"
#include "engine/host/Boot.h"
#include "engine/tasks/MainThread.h"
#include "online/offline/OrvNetworkOffline.h"
#include "online/taptap/OrvNetworkTap.h"

namespace ORVANE::App {
namespace {

using ORVANE::Network::TapTap::OrvNetworkTap;

struct OnlineOptions {
    std::string code;
    std::string characterId;
    bool characterGiven = false;
};

// Runs the main thread's queue until the task is over (the requests finish there).
template <class T> T Finish(const Engine::Task<T>& task) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!task.IsCompleted()) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("no answer within two minutes");
        }
        Engine::MainThread::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.Result();
}

int PrintVersions(const GameOptions& options) {
    Engine::Boot(options.ForBoot(Engine::BootMode::Tool));
    Engine::MainThread::SetCurrentAsMain();
    OrvNetworkTap::InitCloudStorageShared();
    nlohmann::ordered_json out;
    out["LatestVersionCode"] = Finish(OrvNetworkTap::GetLatestVersionCodeAsync());
    out["MinimumVersionCode"] = Finish(OrvNetworkTap::GetMinimumVersionCodeAsync());
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

int RedeemCode(const GameOptions& options, const OnlineOptions& gift) {
    Engine::Boot(options.ForBoot(Engine::BootMode::Game));
    const std::string character =
        gift.characterGiven
            ? gift.characterId
            : Utils::Singleton::OrvSingleton<Network::Offline::OrvNetworkOffline>::Instance().CharacterId();
    const OrvNetworkTap::GiftResult result = Finish(OrvNetworkTap::RequestGifts(gift.code, character));
    nlohmann::ordered_json out;
    out["success"] = result.Success;
    out["gifts"] = nlohmann::ordered_json::array();
    for (const auto& item : result.Gifts) {
        out["gifts"].push_back({{"name", item.Name}, {"number", item.Number}});
    }
    out["error"] = result.ErrorLine;
    std::printf("%s\n", out.dump(2).c_str());
    return result.Gifts.empty() ? 1 : 0;
}

} // namespace

CommandRun AddOnlineCommand(CLI::App& parent, const GameOptions& options) {
    CLI::App* online = parent.add_subcommand("online", "The online services: published version codes, gift codes");
    online->require_subcommand(1);
    online->fallthrough();
    auto state = std::make_shared<OnlineOptions>();
    CLI::App* versions = online->add_subcommand("versions", "Print the latest and minimum version codes as the "
                                                            "launch check reads them (-1: none could be read)");
    versions->fallthrough();
    CLI::App* gift = online->add_subcommand("gift", "Redeem a gift code and print what it gave; exit 1 without gifts");
    gift->fallthrough();
    gift->add_option("code", state->code, "The gift code, as typed")->required();
    gift->add_option("--character-id", state->characterId, "The character id to send (default: the offline account's)")
        ->each([state](const std::string&) { state->characterGiven = true; });
    return CommandRun([&options, state, versions] {
        return versions->parsed() ? PrintVersions(options) : RedeemCode(options, *state);
    });
}

} // namespace ORVANE::App
