/*
 * Keeps the unlocked flags of the levels in one process-wide dictionary and moves it between
 * memory and the encrypted preference store. Queries and changes on a level pass through Loaded(),
 * which reads the store once, then touch the entry, then call SaveIfNeeded(). Levels and the
 * stored value are looked up by cipher text, so encryption must give the same text for the same
 * input.
 */
#include "data/levels/LevelData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StaticReset.h"
#include "services/global/OrvPrefs.h"
#include "services/utils/tools/StringEncryptor.h"

namespace ORVANE::Data {
namespace {

using Global::OrvPrefs;
using Utils::Tools::StringEncryptor;

struct HarderState {
    bool loaded = false;
    LevelData::HarderDictionary dict;
    bool dirty = false;       // the dictionary changed since it was last stored
    std::string storedCipher; // the value last stored (or found) under the key
    std::string dictKey;      // StringEncryptor::Encrypt("UnlockedHarder"), made on first use
};

HarderState& State() {
    static HarderState& state = Engine::StaticReset::MakeState<HarderState>("ORVANE::Data::LevelData");
    return state;
}

// Fills a local dictionary, so a throw halfway leaves nothing partial behind; Loaded() then drops
// the whole value, not just the bad entry.
LevelData::HarderDictionary Parse(const std::string& json) {
    LevelData::HarderDictionary dict;
    const auto object = Engine::ParseJson<nlohmann::ordered_json>(json);
    if (!object.is_object()) {
        throw std::runtime_error("the stored value is " + std::string(object.type_name()) + ", not an object");
    }
    for (const auto& [key, value] : object.items()) {
        if (!value.is_number_integer()) {
            throw std::runtime_error("the entry of a level is " + std::string(value.type_name()) + ", not an integer");
        }
        const auto flags = value.get<long long>();
        // Checked in 64 bits before narrowing: 2147483648 is rejected here, where a cast to int
        // would turn it into a negative flag set.
        if (flags < INT32_MIN || flags > INT32_MAX) {
            throw std::runtime_error("the entry of a level is outside the integer range");
        }
        dict.TryAdd(key, static_cast<int>(flags));
    }
    return dict;
}

HarderState& Loaded() {
    HarderState& state = State();
    if (state.loaded) {
        return state;
    }
    // Set before the read, so a value that fails to parse is reported once and not tried again on
    // each access.
    state.loaded = true;
    const std::string& key = LevelData::UnlockedHarderDictKey();
    if (!OrvPrefs::HasKey(key)) {
        return state;
    }
    const std::string stored = OrvPrefs::GetString(key, "");
    try {
        state.dict = Parse(StringEncryptor::Decrypt(stored));
        state.storedCipher = stored;
    } catch (const std::exception& e) {
        // Every level starts again from its default difficulties; the next read stores the fresh dictionary.
        state.dict = LevelData::HarderDictionary();
        state.dirty = true;
        Engine::Debug::LogError(std::string("LevelData: the stored unlocked difficulties cannot be read (") + e.what() +
                                "); every level is reset to its default difficulties.");
    }
    return state;
}

// Stores the dictionary unless the store already holds exactly what it would write.
void SaveIfNeeded(HarderState& state) {
    // An unchanged dictionary is still compared with the store, so a value removed or replaced
    // there by other code is written back from memory.
    if (!state.dirty) {
        const auto& strings = OrvPrefs::CurrentPrefs().StringDict;
        const auto it = strings.find(LevelData::UnlockedHarderDictKey());
        if (it != strings.end() && it->second == state.storedCipher) {
            return;
        }
    }
    LevelData::SaveHarderDict();
}

} // namespace

// The pointer goes into the entry vector: use it before the next TryAdd(), which may move the
// entries.
const int* LevelData::HarderDictionary::Find(const std::string& key) const {
    const auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
}

bool LevelData::HarderDictionary::TryAdd(const std::string& key, int value) {
    if (_index.contains(key)) {
        return false;
    }
    // Must come before the append: the size at this point, say 2, is the position the new entry is
    // about to take.
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, value);
    return true;
}

void LevelData::HarderDictionary::Set(const std::string& key, int value) {
    if (!TryAdd(key, value)) {
        _entries[_index.at(key)].second = value;
    }
}

std::string LevelData::HarderDictionary::ToJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _entries) {
        object[key] = value;
    }
    return object.dump();
}

std::string LevelData::PathBase() const {
    return "Levels/" + PathFather + "/" + identifier;
}

const std::string& LevelData::CachedKey() const {
    // identifier is public and may change after the first call, hence the comparison; the empty
    // test covers a new record, where _keyOf and identifier can both be empty and would match.
    if (_key.empty() || _keyOf != identifier) {
        _key = StringEncryptor::Encrypt(identifier);
        _keyOf = identifier;
    }
    return _key;
}

std::string LevelData::UnlockedHarderKey() const {
    return CachedKey();
}

LevelHarder LevelData::UnlockedHarder() const {
    if (isDebug) {
        return levelHarder;
    }
    HarderState& state = Loaded();
    const std::string& key = CachedKey();
    if (state.dict.TryAdd(key, static_cast<int>(levelHarderDefault))) {
        state.dirty = true;
    }
    const int flags = *state.dict.Find(key);
    SaveIfNeeded(state);
    return static_cast<LevelHarder>(flags);
}

void LevelData::SetUnlockedHarder(LevelHarder value) {
    if (isDebug) {
        return;
    }
    HarderState& state = Loaded();
    const std::string& key = CachedKey();
    state.dict.TryAdd(key, static_cast<int>(levelHarderDefault));
    state.dict.Set(key, static_cast<int>(value));
    state.dirty = true;
    SaveIfNeeded(state);
}

// With levelHarder 15 and unlocked flags 3, Rhythm (4) gives 4 & ~3 = 4, so true; Easy gives 0, so
// false; Error (16) is not in 15 and stops at the first test. An empty `harder` has no bit to be
// locked, so false.
bool LevelData::HasAndLocked(LevelHarder harder) const {
    if ((harder & levelHarder) != harder) {
        return false;
    }
    return (harder & ~UnlockedHarder()) != LevelHarder{};
}

const LevelData::HarderDictionary& LevelData::UnlockedHarderDict() {
    return Loaded().dict;
}

// Uses State(), not Loaded(), because Loaded() itself needs this key to find the stored value.
const std::string& LevelData::UnlockedHarderDictKey() {
    HarderState& state = State();
    if (state.dictKey.empty()) {
        state.dictKey = StringEncryptor::Encrypt("UnlockedHarder");
    }
    return state.dictKey;
}

std::string LevelData::GetUnlockedHarderKey(const std::string& id) {
    return StringEncryptor::Encrypt(id);
}

void LevelData::SaveHarderDict() {
    // Loading first means a save with no earlier read writes the stored entries back, not an empty
    // dictionary.
    HarderState& state = Loaded();
    state.storedCipher = StringEncryptor::Encrypt(state.dict.ToJson());
    state.dirty = false;
    OrvPrefs::SetString(UnlockedHarderDictKey(), state.storedCipher);
}

} // namespace ORVANE::Data
