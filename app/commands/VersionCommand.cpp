// `orvane version [--latest N --minimum M]`: this build's number and version, and with published codes the launch
// check's decision.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/AppCommands.h"
#include "engine/host/Boot.h"
#include "services/global/GameManager.h"
#include "services/global/VersionDecision.h"

namespace ORVANE::App {
namespace {

using ORVANE::Global::GameManager;
using ORVANE::Global::VersionDecision;

// An empty optional means the option was not given. That is different from -1, which is a code the
// user passed and which goes on to the decision as it is.
struct VersionOptions {
    std::optional<int> latest;
    std::optional<int> minimum;
};

int PrintVersion(const GameOptions& options, const VersionOptions& codes) {
    // The two differ only when exactly one code was given. Checking this before the boot means a
    // wrong call throws with no engine started.
    if (codes.latest.has_value() != codes.minimum.has_value()) {
        throw std::invalid_argument("--latest and --minimum go together: give both codes or neither");
    }
    Engine::Boot(options.ForBoot(Engine::BootMode::Tool));
    const int build = GameManager::BuildIndex();
    nlohmann::ordered_json out;
    out["BuildIndex"] = build;
    out["Version"] = VersionDecision::FormatVersion(build);
    // Testing `latest` alone is enough, since the check above guarantees that `minimum` is then
    // set too. Without the codes the output ends after the version.
    if (codes.latest) {
        const VersionDecision decision = VersionDecision::Decide(build, *codes.latest, *codes.minimum);
        out["Success"] = decision.Result.Success;
        out["Target"] = decision.Result.Target;
        out["Popup"] = VersionDecision::PopupName(decision.Popup);
        out["VersionText"] = decision.VersionText;
    }
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

} // namespace

CommandRun AddVersionCommand(CLI::App& parent, const GameOptions& options) {
    CLI::App* version = parent.add_subcommand("version", "Print this build's number and version as JSON; with the "
                                                         "published latest and minimum codes, the launch check's "
                                                         "decision");
    // Lets options this subcommand does not know be matched by the parent, so the shared ones may
    // also follow the word "version".
    version->fallthrough();
    // Shared because the parser fills the codes after this function has returned, and the closure
    // reads them when it runs.
    auto codes = std::make_shared<VersionOptions>();
    version->add_option("--latest", codes->latest, "The published latest version code (-1: none was read)");
    version->add_option("--minimum", codes->minimum, "The published minimum version code (-1: none was read)");
    return CommandRun([&options, codes] { return PrintVersion(options, *codes); });
}

} // namespace ORVANE::App
