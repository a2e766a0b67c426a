#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>

#include "engine/core/JsonRead.h"
#include "services/global/OrvPrefsData.h"

namespace ORVANE::Global {

// The game's single persistent store of everything the player owns or chose. One body is kept in memory; after
// every change the whole body is written, as encrypted compact JSON, into the plain player preference
// `EnginePrefsKey`. Typed reads fall back to a plain preference of the same key left by older versions, move it into
// the body and delete it.
//
// A stored body that cannot be decrypted or parsed is never dropped silently: its text is kept aside in the player's
// data folder, an error is logged and the store starts empty. Main thread only.
class OrvPrefs {
public:
    static constexpr const char* EnginePrefsKey = "sbvukgchimke";

    // Opens the store: reads and decrypts the stored body, or starts a new one. Writes nothing to the store.
    static void InitPrefs();
    static bool IsInited();
    // The open body (opened first if needed).
    static OrvPrefsData& CurrentPrefs();

    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    // Parses the stored JSON text into a new T (members missing from it keep T's defaults); broken JSON throws
    // nlohmann::json::exception. T converts with to_json / from_json for nlohmann::ordered_json, and from_json only
    // assigns the members it finds.
    template <class T> static T GetClass(const std::string& key, const T& defaultValue);

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetBool(const std::string& key, bool value);
    // Stores the object's indented JSON text.
    template <class T> static void SetClass(const std::string& key, const T& value);

    // Stamps the body with the time and device and writes it; does not flush the player preferences to disk.
    static void SavePrefsLocal();
    // Makes a downloaded body the current one, writes it and flushes the player preferences to disk.
    static void ReplacePrefsLocal(OrvPrefsData prefs);

    // True when any typed dictionary of the body, or the plain player preferences, hold the key.
    static bool HasKey(const std::string& key);
    static bool HasKey(const OrvPrefsData& data, const std::string& key);
    // The value from a given body's string dictionary, without the legacy fallback; null body gives the default.
    static std::string GetString(const OrvPrefsData* data, const std::string& key, const std::string& defaultValue);

    // The numbers of best records, played and of a main difficulty (1, 2, 4 or 8) of a level of the game's level
    // table, whose combo state is AllPrecise, FullCombo and AllClear, in that order. The best records are the
    // string entry under the cipher text of "Best_Performances". Decryption and parse errors reach the caller.
    static std::array<int, 3> GetComboStatesCount(const OrvPrefsData& data);

    // The tutorial was started once ("PublicBeta_PlayedTutorial").
    static bool PlayedTutorial();
    static void SetPlayedTutorial(bool value);

private:
    static void EnsureInited();
    static bool HasPlainKey(const std::string& key);
    static std::string PlainString(const std::string& key);
    static void DeletePlainKey(const std::string& key);
    static void SetJsonText(const std::string& key, std::string json);

    // The JSON text null (and an empty legacy text) stand for no object and give the default.
    template <class T> static T Parse(const std::string& text, const T& defaultValue) {
        if (text.empty()) {
            return defaultValue;
        }
        const auto json = Engine::ParseJson<nlohmann::ordered_json>(text);
        if (json.is_null()) {
            return defaultValue;
        }
        T value{};
        json.get_to(value);
        return value;
    }
};

template <class T> T OrvPrefs::GetClass(const std::string& key, const T& defaultValue) {
    EnsureInited();
    const auto& dict = CurrentPrefs().JsonDict;
    if (const auto it = dict.find(key); it != dict.end()) {
        return Parse(it->second, defaultValue);
    }
    if (HasPlainKey(key)) {
        T value = Parse(PlainString(key), defaultValue);
        SetClass(key, value);
        DeletePlainKey(key);
        return value;
    }
    return defaultValue;
}

template <class T> void OrvPrefs::SetClass(const std::string& key, const T& value) {
    nlohmann::ordered_json json = value;
    SetJsonText(key, json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace ORVANE::Global
