/*
 * Keeps one process-wide table of named JSON values, filled from files and then overlaid with
 * environment variables, and converts a value to the asked type at each read. The getters go
 * through Find, which takes the mutex, loads the table on first use and returns a copy, so
 * conversion and warnings happen outside the lock. Helpers that touch the table expect the caller
 * to hold the mutex. Load replaces the whole table, while Set changes one value in it.
 */
#include "engine/core/Config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Setting {
    json value;
    bool secret = false;
};

// The mutex guards both loaded and settings. It is not recursive, so code that holds it must not
// call a public Config method.
struct ConfigState {
    std::mutex mutex;
    bool loaded = false;
    std::map<std::string, Setting> settings;
};

ConfigState& State() {
    // The reset callback empties this same instance in place and clears loaded, so the next read
    // fills the table again from the default directory.
    static ConfigState& state = StaticReset::MakeState<ConfigState>("Engine::Config", [](ConfigState& s) {
        std::lock_guard lock(s.mutex);
        s.loaded = false;
        s.settings.clear();
    });
    return state;
}

std::string DefaultContentDir() {
#ifdef ORVANE_SOURCE_CONTENT
    return ORVANE_SOURCE_CONTENT;
#else
    return "content";
#endif
}

// Merges one settings file into the table. Errors name the file, never a value.
void ReadFile(const fs::path& file, std::map<std::string, Setting>& settings) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("Config: cannot open " + file.string());
        return;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    json doc = ParseJsonOrDiscard(text, true);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError("Config: " + file.string() + " is not a JSON object of settings; it was skipped");
        return;
    }
    for (auto& [name, item] : doc.items()) {
        // Reuses the entry of an earlier file, so a later file replaces the value but leaves a
        // secret mark standing.
        Setting& setting = settings[name];
        // An object without a "value" member is not a wrapper: it is stored whole as the setting's
        // value.
        if (item.is_object() && item.contains("value")) {
            setting.value = item["value"];
            if (auto secret = item.find("secret");
                secret != item.end() && secret->is_boolean() && secret->get<bool>()) {
                setting.secret = true;
            }
        } else {
            setting.value = item;
        }
    }
}

// The caller holds the mutex. The table is marked loaded before any file is read, so a missing
// directory or a bad file is not tried again on each access.
void LoadLocked(ConfigState& state, const std::string& contentDir, const std::string& dataDir) {
    state.settings.clear();
    state.loaded = true;

    std::error_code ec;
    fs::path configDir = fs::path(contentDir) / "Config";
    std::vector<fs::path> files;
    // With an error code, a missing directory reads as false instead of throwing, and the table
    // then starts empty.
    if (fs::is_directory(configDir, ec)) {
        for (const auto& entry : fs::directory_iterator(configDir, ec)) {
            if (entry.is_regular_file(ec) && entry.path().extension() == ".json") {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no fixed order, and a later file overrides an earlier one. Sorting
    // makes the winner predictable; it compares text, so "10.json" comes before "9.json".
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        ReadFile(file, state.settings);
    }
    if (!dataDir.empty()) {
        fs::path overrides = fs::path(dataDir) / "config.json";
        if (fs::is_regular_file(overrides, ec)) {
            ReadFile(overrides, state.settings);
        }
    }
    // Runs last so the environment wins over both file sources. It reaches just the names already
    // in the table; Find looks up the others. The value becomes a string whatever its JSON type
    // was, which is why the typed getters also parse text.
    for (auto& [name, setting] : state.settings) {
        if (const char* env = std::getenv(Config::EnvironmentName(name).c_str())) {
            setting.value = std::string(env);
        }
    }
}

// The caller holds the mutex and keeps it for as long as it uses the returned table.
ConfigState& Loaded() {
    ConfigState& state = State();
    if (!state.loaded) {
        LoadLocked(state, DefaultContentDir(), "");
    }
    return state;
}

// The setting's value; a name no file declares is still read from its environment variable.
std::optional<json> Find(const std::string& name) {
    ConfigState& state = State();
    std::lock_guard lock(state.mutex);
    Loaded();
    if (auto it = state.settings.find(name); it != state.settings.end()) {
        // Copied out while the lock is held, so the caller can go on using it after another thread
        // changes the table.
        return it->second.value;
    }
    if (const char* env = std::getenv(Config::EnvironmentName(name).c_str())) {
        return json(std::string(env));
    }
    return std::nullopt;
}

std::string_view Trim(std::string_view text) {
    // The cast to unsigned char is required: isspace is undefined for negative char values, which
    // UTF-8 bytes can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Accepts text only when all of it, apart from outer whitespace, is one number in range: " 42 "
// gives 42, while "42px" and, for an int, "0.5" give nothing. from_chars rejects a leading plus,
// so it is removed first.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    T result{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return result;
}

// Names the setting and the expected type but not the value, which may be secret.
void WarnNotA(const std::string& name, const char* type) {
    Debug::LogWarning("Config: setting '" + name + "' is not " + type + "; using the default");
}

} // namespace

// Punctuation becomes a single underscore, so "gift.host--url" gives ORVANE_GIFT_HOST_URL.
// Different names can share a variable: "GiftHost" and "gift.host" both map to ORVANE_GIFT_HOST.
std::string Config::EnvironmentName(const std::string& name) {
    std::string out = "ORVANE_";
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (std::isalnum(c) == 0) {
            if (out.back() != '_') {
                out += '_';
            }
            continue;
        }
        if (std::isupper(c) != 0 && i > 0) {
            unsigned char prev = static_cast<unsigned char>(name[i - 1]);
            bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1])) != 0;
            // A word starts at an upper-case letter after a lower-case letter or digit ("giftHost"), or at the
            // last capital of an acronym followed by lower case ("AESKey" -> AES_KEY).
            if ((std::islower(prev) != 0 || std::isdigit(prev) != 0 || (std::isupper(prev) != 0 && nextLower)) &&
                out.back() != '_') {
                out += '_';
            }
        }
        out += static_cast<char>(std::toupper(c));
    }
    return out;
}

// The lock spans the whole reload, so readers on other threads see the old table or the new one
// and not a half-filled one.
void Config::Load(const std::string& contentDir, const std::string& dataDir) {
    ConfigState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state, contentDir, dataDir);
}

std::string Config::GetString(const std::string& name, const std::string& def) {
    auto value = Find(name);
    if (!value) {
        return def;
    }
    // Strings are returned as they are, because dump would wrap them in quotes. Numbers, booleans,
    // arrays and objects come back as JSON text.
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_null()) {
        return def;
    }
    return value->dump();
}

int Config::GetInt(const std::string& name, int def) {
    auto value = Find(name);
    if (!value || value->is_null()) {
        return def;
    }
    if (value->is_number_integer()) {
        auto v = value->get<long long>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return static_cast<int>(v);
        }
    } else if (value->is_number_float()) {
        double v = value->get<double>();
        // A float is taken when it is whole and in range: 3.0 reads as 3, while 3.5 falls through
        // to the warning and the default.
        if (std::trunc(v) == v && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return static_cast<int>(v);
        }
    } else if (value->is_string()) {
        if (auto v = ParseNumber<int>(value->get<std::string>())) {
            return *v;
        }
    }
    WarnNotA(name, "an int");
    return def;
}

double Config::GetDouble(const std::string& name, double def) {
    auto value = Find(name);
    if (!value || value->is_null()) {
        return def;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    if (value->is_string()) {
        if (auto v = ParseNumber<double>(value->get<std::string>())) {
            return *v;
        }
    }
    WarnNotA(name, "a number");
    return def;
}

bool Config::GetBool(const std::string& name, bool def) {
    auto value = Find(name);
    if (!value || value->is_null()) {
        return def;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        // Any number other than zero is true, 0.5 included.
        return value->get<double>() != 0;
    }
    if (value->is_string()) {
        std::string text(Trim(value->get<std::string>()));
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (text == "true" || text == "1" || text == "yes" || text == "on") {
            return true;
        }
        if (text == "false" || text == "0" || text == "no" || text == "off") {
            return false;
        }
    }
    WarnNotA(name, "a boolean");
    return def;
}

// A name declared with a JSON null counts as present, although the getters return the default for
// it.
bool Config::Has(const std::string& name) {
    return Find(name).has_value();
}

void Config::Set(const std::string& name, std::string value) {
    ConfigState& state = State();
    std::lock_guard lock(state.mutex);
    // Loaded must run before the assignment; otherwise the first later read would load the files
    // and wipe the value. Assigning just the value keeps the secret mark.
    Loaded().settings[name].value = std::move(value);
}

// A name that is not in the table is reported as not secret, even if its environment variable
// exists.
bool Config::IsSecret(const std::string& name) {
    ConfigState& state = State();
    std::lock_guard lock(state.mutex);
    auto& settings = Loaded().settings;
    auto it = settings.find(name);
    return it != settings.end() && it->second.secret;
}

// Lists names from the files and from Set; a setting known just from its environment variable is
// absent.
std::vector<std::string> Config::Names() {
    ConfigState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<std::string> names;
    for (const auto& [name, setting] : Loaded().settings) {
        names.push_back(name);
    }
    return names;
}

} // namespace Engine
