#pragma once

#include <string>
#include <vector>

namespace Engine {

// The game's settings: built-in keys, hosts, ids, tokens and tuning factors, read once at start-up.
//
// Sources, each overriding the one before:
//   1. every "<contentDir>/Config/*.json" file, in file-name order;
//   2. "<dataDir>/config.json", the player's own overrides;
//   3. environment variables ORVANE_<UPPER_SNAKE_NAME> ("GiftHost" is read from ORVANE_GIFT_HOST).
// A file is one JSON object of settings: `"Name": value`, or `"Name": {"value": value, "secret": true}` for a value
// that must never reach the log or the console. A setting stays secret once any source marked it so.
//
// Until Load runs, the first read loads the source tree's content/Config without a data dir (what tests see).
// Thread-safe.
class Config {
public:
    // Reads every source again, replacing what was read before (values given with Set are dropped).
    static void Load(const std::string& contentDir, const std::string& dataDir);

    static std::string GetString(const std::string& name, const std::string& def = "");
    // Numbers and booleans also read from their text forms ("42", "0.5", "true"/"false", "1"/"0", "yes"/"no",
    // "on"/"off"); a value that does not read as the type gives the default, with a warning that names the setting.
    static int GetInt(const std::string& name, int def);
    static double GetDouble(const std::string& name, double def);
    static bool GetBool(const std::string& name, bool def);
    static bool Has(const std::string& name);
    // Sets a value for the rest of the run (tests); a secret setting stays secret.
    static void Set(const std::string& name, std::string value);
    static bool IsSecret(const std::string& name);
    // The names of every setting, sorted (for tools; the values are read one by one and secrets stay masked).
    static std::vector<std::string> Names();

    // The environment variable that overrides a setting: "StringKey" -> "ORVANE_STRING_KEY".
    static std::string EnvironmentName(const std::string& name);
};

} // namespace Engine
