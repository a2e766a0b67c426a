// `orvane prefs dump`: prints the player's plain preferences as JSON, with secret values masked.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "app/AppCommands.h"
#include "engine/core/Config.h"
#include "engine/core/JsonRead.h"
#include "engine/host/Boot.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/global/OrvPrefs.h"
#include "services/utils/tools/StringEncryptor.h"

namespace ORVANE::App {
namespace {

// Reads the preferences file of the data directory and prints its entries, sorted by type into
// ints, floats and strings. Dump first collects the secret keys and replaces their values with
// this mask. With --decrypt, DecryptedBody also adds the game's store body to the output, parsed
// and unmasked. The JSON is printed only after every step has succeeded; a failure leaves stdout
// empty, writes its reason to stderr and returns 1.
constexpr const char* kMask = "<secret>";

// What `prefs dump` was asked for.
struct DumpOptions {
    bool decrypt = false; // also print the game's encrypted store body, decrypted, as "body"
};

// The game's store body, decrypted and parsed; null when there is none. Throws when it cannot be read; the reason
// quotes nothing of the decrypted text.
nlohmann::ordered_json DecryptedBody(const std::vector<Engine::PlayerPrefs::Entry>& entries) {
    for (const auto& entry : entries) {
        // The pointer is null when the entry is an int or a float, so a store key with a value of
        // another type counts as absent.
        const auto* text = std::get_if<std::string>(&entry.value);
        if (entry.key != ORVANE::Global::OrvPrefs::EnginePrefsKey || text == nullptr) {
            continue;
        }
        std::string json;
        try {
            json = ORVANE::Utils::Tools::StringEncryptor::Decrypt(*text);
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("cannot decrypt the store body: ") + e.what());
        }
        // Checked on the text before parsing, because printing a JSON value recurses once for each
        // level of nesting and a very deep one could exhaust the stack.
        if (Engine::JsonNestsTooDeep(json)) {
            throw std::runtime_error("the store body decrypts, but it " + Engine::JsonTooDeepReason());
        }
        // The last argument turns parse exceptions off. Their messages can contain part of the
        // text, which must not reach the error output.
        auto body = nlohmann::ordered_json::parse(json, nullptr, false);
        if (body.is_discarded()) {
            throw std::runtime_error("the store body decrypts, but it is not JSON");
        }
        return body;
    }
    // Becomes JSON null, so with --decrypt the output has a "body" key even when there is no
    // store.
    return nullptr;
}

// The preference keys whose values are never printed: the built-in ones (the game's store body) and those of the
// setting "SecretPreferenceKeys", a JSON array of keys. A setting of another form is warned about and adds none.
std::set<std::string> SecretKeys() {
    // The built-in key goes in before the setting is read, so a malformed setting cannot unmask
    // it.
    std::set<std::string> keys{ORVANE::Global::OrvPrefs::EnginePrefsKey};
    // A missing setting reads as an empty array, which adds nothing and gives no warning.
    const std::string setting = Engine::Config::GetString("SecretPreferenceKeys", "[]");
    const auto list = Engine::ParseJsonOrDiscard(setting);
    bool wellFormed = list.is_array();
    if (wellFormed) {
        // The loop goes on after a bad element, so the strings around it still count: ["a", 5]
        // masks "a" and also gives the warning.
        for (const auto& key : list) {
            if (key.is_string()) {
                keys.insert(key.get<std::string>());
            } else {
                wellFormed = false;
            }
        }
    }
    if (!wellFormed) {
        std::fprintf(stderr, "orvane prefs dump: the setting SecretPreferenceKeys is not a JSON array of key names; "
                             "the built-in secret keys are masked all the same\n");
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

int Dump(const GameOptions& options, const DumpOptions& dumpOptions) {
    const std::string dataDir = Engine::Boot(options.ForBoot(Engine::BootMode::Tool)).dataDir;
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
        // Decided by key before the type is looked at, so a secret is masked in whichever group it
        // lands.
        bool masked = secret.count(entry.key) != 0;
        if (const int* i = std::get_if<int>(&entry.value)) {
            ints[entry.key] = masked ? nlohmann::json(kMask) : nlohmann::json(*i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            floats[entry.key] = masked ? nlohmann::json(kMask) : FloatJson(*f);
        } else {
            // What is neither int nor float must be a string here; std::get would throw for a
            // further type.
            strings[entry.key] = masked ? kMask : std::get<std::string>(entry.value);
        }
    }
    nlohmann::json out = {{"file", file}, {"ints", ints}, {"floats", floats}, {"strings", strings}};
    if (dumpOptions.decrypt) {
        try {
            out["body"] = DecryptedBody(entries);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvane prefs dump: %s\n", e.what());
            return 1;
        }
    }
    // Preference strings may hold bytes that are not valid UTF-8. The replace handler prints a
    // substitute character for them, where the default would throw.
    std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return 0;
}

} // namespace

CommandRun AddPrefsCommand(CLI::App& parent, const GameOptions& options) {
    CLI::App* prefs = parent.add_subcommand("prefs", "Inspect the player's preferences");
    // Exactly one subcommand is required, and fallthrough lets options of the parent command be
    // written after it.
    prefs->require_subcommand(1)->fallthrough();
    CLI::App* dump = prefs->add_subcommand("dump", "Print the plain preferences as JSON (secret values masked)");
    dump->fallthrough();
    auto dumpOptions = std::make_shared<DumpOptions>();
    dump->add_flag("--decrypt", dumpOptions->decrypt, "Also print the game's store body, decrypted, as \"body\"");
    return std::function<int()>([dump, dumpOptions, &options]() -> int {
        if (dump->parsed()) {
            return Dump(options, *dumpOptions);
        }
        // Reached only if no subcommand was parsed, which require_subcommand normally rules out.
        return 2;
    });
}

} // namespace ORVANE::App
