// `orvane prefs dump`: prints the player's plain preferences as JSON, with secret values masked.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "app/AppCommands.h"
#include "engine/core/Config.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"

namespace Orvane::App {
namespace {

constexpr const char* kMask = "<secret>";

// What `prefs dump` was asked for. Further options (decrypting the store body) are added here.
struct DumpOptions {};

// The preference keys whose values are never printed: the setting "SecretPreferenceKeys", a JSON array of keys.
std::set<std::string> SecretKeys() {
    std::set<std::string> keys;
    auto list = nlohmann::json::parse(Engine::Config::GetString("SecretPreferenceKeys", "[]"), nullptr, false);
    if (list.is_array()) {
        for (const auto& key : list) {
            if (key.is_string()) {
                keys.insert(key.get<std::string>());
            }
        }
    }
    return keys;
}

nlohmann::json FloatJson(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return static_cast<double>(value);
}

int Dump(const GameOptions& options, const DumpOptions&) {
    std::string dataDir = Engine::Application::FindDataDir(options.dataDir);
    Engine::Config::Load(Engine::Resources::FindContentRoot(options.contentDir), dataDir);
    std::string file = Engine::PlayerPrefs::FileIn(dataDir);
    std::vector<Engine::PlayerPrefs::Entry> entries;
    std::string error;
    if (!Engine::PlayerPrefs::ReadFile(file, entries, error)) {
        std::fprintf(stderr, "orvane prefs dump: cannot read %s (%s)\n", file.c_str(), error.c_str());
        return 1;
    }
    std::set<std::string> secret = SecretKeys();
    nlohmann::json ints = nlohmann::json::object();
    nlohmann::json floats = nlohmann::json::object();
    nlohmann::json strings = nlohmann::json::object();
    for (const auto& entry : entries) {
        bool masked = secret.count(entry.key) != 0;
        if (const int* i = std::get_if<int>(&entry.value)) {
            ints[entry.key] = masked ? nlohmann::json(kMask) : nlohmann::json(*i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            floats[entry.key] = masked ? nlohmann::json(kMask) : FloatJson(*f);
        } else {
            strings[entry.key] = masked ? kMask : std::get<std::string>(entry.value);
        }
    }
    nlohmann::json out = {{"file", file}, {"ints", ints}, {"floats", floats}, {"strings", strings}};
    std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return 0;
}

const CommandRegistry::Registrar kPrefs("prefs", [](CLI::App& parent, const GameOptions& options) {
    CLI::App* prefs = parent.add_subcommand("prefs", "Inspect the player's preferences");
    prefs->require_subcommand(1)->fallthrough();
    CLI::App* dump = prefs->add_subcommand("dump", "Print the plain preferences as JSON (secret values masked)");
    dump->fallthrough();
    return std::function<int()>([dump, &options]() -> int {
        if (dump->parsed()) {
            return Dump(options, DumpOptions{});
        }
        return 2;
    });
});

} // namespace
} // namespace Orvane::App
