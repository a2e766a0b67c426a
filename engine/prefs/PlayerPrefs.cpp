/*
 * Holds the preferences in one process-wide map and moves them to and from a JSON file with three
 * tables, one per type. Setters and deletes change only the map and mark it dirty; Save turns it
 * into text, replaces the file and clears the mark only when that succeeded. UseFile sets the
 * path, clears leftovers and then loads. The public methods that use the shared state lock its
 * mutex first, and LoadFile relies on that. ReadFile shares the parser but not the state.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/DataDirLock.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct PrefsState {
    std::mutex mutex;
    std::map<std::string, PlayerPrefs::Value> entries;
    std::string path; // "" = memory only
    bool dirty = false;
    bool interruptBeforeRename = false;
};

PrefsState& State() {
    static PrefsState& state = StaticReset::MakeState<PrefsState>("Engine::PlayerPrefs", [](PrefsState& s) {
        std::lock_guard lock(s.mutex);
        s.entries.clear();
        s.path.clear();
        s.dirty = false;
        s.interruptBeforeRename = false;
    });
    return state;
}

// JSON has no NaN or infinity, and the library would write them as null, which FloatFromJson
// rejects, so one such value would make the whole file unreadable. They are written as strings
// instead.
json FloatToJson(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // A double holds a float exactly, so the value survives the round trip: 0.1f is written as
    // 0.10000000149011612 and narrows back to 0.1f.
    return static_cast<double>(value);
}

bool FloatFromJson(const json& value, float& out) {
    if (value.is_number()) {
        out = static_cast<float>(value.get<double>());
        return true;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") {
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (text == "Infinity") {
            out = std::numeric_limits<float>::infinity();
        } else if (text == "-Infinity") {
            out = -std::numeric_limits<float>::infinity();
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// Splits the entries by type, so that Parse can tell the int 1 from the float 1 by the table it
// stands in. A key has one entry in the map, so it lands in one table only.
std::string Serialise(const std::map<std::string, PlayerPrefs::Value>& entries) {
    json ints = json::object();
    json floats = json::object();
    json strings = json::object();
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            ints[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            floats[key] = FloatToJson(*f);
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    json doc = {{"ints", ints}, {"floats", floats}, {"strings", strings}};
    // Bytes that are not UTF-8 are written as U+FFFD rather than failing the whole save.
    return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

// Reads the file's entries; throws with the reason when the file is not a preferences file.
std::map<std::string, PlayerPrefs::Value> Parse(const std::string& text) {
    // Comes before json::parse, so text that this check refuses never reaches the parser.
    if (JsonNestsTooDeep(text)) {
        throw std::runtime_error("it " + JsonTooDeepReason());
    }
    // With exceptions off, a syntax error gives a discarded value; empty text ends up there too.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // The reason names no part of the text: the entries are the player's own data.
        throw std::runtime_error("it is not valid JSON");
    }
    if (!doc.is_object()) {
        throw std::runtime_error("the file is not a JSON object");
    }
    std::map<std::string, PlayerPrefs::Value> entries;
    // Finds one of the three tables. A missing table gives nullptr and counts as empty, while a
    // value that is not an object throws. The pointer looks into doc, so it is valid only while
    // doc lives.
    auto table = [&](const char* name) -> const json* {
        auto it = doc.find(name);
        if (it == doc.end()) {
            return nullptr;
        }
        if (!it->is_object()) {
            throw std::runtime_error(std::string("\"") + name + "\" is not an object");
        }
        return &*it;
    };
    if (const json* ints = table("ints")) {
        for (const auto& [key, value] : ints->items()) {
            // Compared as long long before narrowing, so 3000000000 throws instead of wrapping.
            // 1.5 and 1.0 throw too, because the parser stores them as floating point.
            if (!value.is_number_integer() || value.get<long long>() < std::numeric_limits<int>::min() ||
                value.get<long long>() > std::numeric_limits<int>::max()) {
                throw std::runtime_error("the int entry \"" + key + "\" is not an int");
            }
            entries[key] = static_cast<int>(value.get<long long>());
        }
    }
    if (const json* floats = table("floats")) {
        for (const auto& [key, value] : floats->items()) {
            float f = 0;
            if (!FloatFromJson(value, f)) {
                throw std::runtime_error("the float entry \"" + key + "\" is not a number");
            }
            entries[key] = f;
        }
    }
    // The tables are read in the order ints, floats, strings, and a key found in two of them keeps
    // the last: {"ints": {"a": 1}, "strings": {"a": "x"}} gives the string "x".
    if (const json* strings = table("strings")) {
        for (const auto& [key, value] : strings->items()) {
            if (!value.is_string()) {
                throw std::runtime_error("the string entry \"" + key + "\" is not a string");
            }
            entries[key] = value.get<std::string>();
        }
    }
    return entries;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

// Moves an unreadable file out of the way, under a name no earlier move used.
void MoveAside(const std::string& path, const std::string& reason) {
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string aside = base;
    std::error_code ec;
    // The stamp counts whole seconds, so two files moved within one second share it. The second
    // then gets "-2" and the third "-3"; without that, rename would replace the earlier copy.
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        Debug::LogError("PlayerPrefs: cannot read " + path + " (" + reason + ") and cannot move it aside (" +
                        ec.message() + "); starting with empty preferences");
        return;
    }
    Debug::LogError("PlayerPrefs: cannot read " + path + " (" + reason + "); kept it as " + aside +
                    " and started with empty preferences");
}

// Needs the mutex held and state.path set. The entries are cleared first, so a missing or
// unreadable file leaves an empty store, and dirty stays false, so Save writes nothing until
// something changes.
void LoadFile(PrefsState& state) {
    state.entries.clear();
    state.dirty = false;
    std::error_code ec;
    if (!fs::exists(state.path, ec)) {
        return;
    }
    std::ifstream in(state.path, std::ios::binary);
    if (!in.is_open()) {
        MoveAside(state.path, "it cannot be opened");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        // Parse fills a map of its own and the assignment runs only once it has returned, so a
        // file that fails halfway leaves no partial entries.
        state.entries = Parse(buffer.str());
    } catch (const std::exception& e) {
        MoveAside(state.path, e.what());
    }
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked: if it takes 6 of 10, the next turn sends the
        // other 4 from offset 6.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename is a change to the folder, so the folder itself must be synced for it to survive a
// power loss. An empty path means the working folder.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The prefix of the temporary files that saves of `path` write: "<path>.tmp-XXXXXX" (and the ".tmp" of earlier
// versions).
std::string TemporaryPrefix(const std::string& path) {
    return fs::path(path).filename().string() + ".tmp";
}

// Writes the text to a temporary file of its own beside the path (created exclusively, so no other writer's file is
// ever truncated or removed), syncs it, renames it over the path and syncs the folder. Returns false (logged) on
// failure, with the old file untouched.
bool WriteAtomically(const std::string& path, const std::string& text, bool stopBeforeRename) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    // The temporary file must be in the target's folder, because rename cannot replace a file
    // across file systems. mkostemp fills in the XXXXXX in place, so temp holds the real name
    // after the call.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Debug::LogError("PlayerPrefs: cannot write a temporary file beside " + path + " (" + std::strerror(errno) +
                        ")");
        return false;
    }
    // fsync must come before the rename, or a crash could leave the real name on data that never
    // reached the disk.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    // close stands first in the expression, so the descriptor is closed even when the write
    // failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        Debug::LogError("PlayerPrefs: cannot write " + temp + " (" + std::strerror(error) + "); kept " + path);
        ::unlink(temp.c_str());
        return false;
    }
    // The temporary file stays behind, and false makes Save keep the store dirty.
    if (stopBeforeRename) {
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Debug::LogError("PlayerPrefs: cannot replace " + path + " (" + std::strerror(errno) + ")");
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(target.parent_path());
    return true;
}

// Removes the temporary files that saves killed before their rename left beside the path. Only the holder of the
// data dir lock does this: no other process saves there then, so every such file is a leftover.
void RemoveLeftoverTemporaries(const std::string& path) {
    const fs::path target(path);
    // A bare file name has no parent, and an empty path would never match the locked folder, so
    // "." stands in.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!DataDirLock::Holds(dir.string())) {
        return;
    }
    const std::string prefix = TemporaryPrefix(path);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // "playerprefs.json.tmp" and "playerprefs.json.tmp-a1B2c3" match;
        // "playerprefs.json.corrupt-1" does not.
        if (name.starts_with(prefix) && entry.is_regular_file(ec)) {
            fs::remove(entry.path(), ec);
        }
    }
}

template <class T> T GetTyped(const std::string& key, T def) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.entries.find(key);
    if (it == state.entries.end()) {
        return def;
    }
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return def;
}

void SetValue(const std::string& key, PlayerPrefs::Value value) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.entries.find(key);
    // Variant equality compares the type as well, so the int 1 over the float 1 counts as a
    // change. An equal value leaves dirty alone and spares a write; NaN never equals itself, so
    // setting it again does mark the store dirty.
    if (it != state.entries.end() && it->second == value) {
        return;
    }
    state.entries[key] = std::move(value);
    state.dirty = true;
}

} // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) {
    return GetTyped<int>(key, def);
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
    return GetTyped<float>(key, def);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return GetTyped<std::string>(key, def);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    SetValue(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    SetValue(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    SetValue(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    return state.entries.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.entries.erase(key) != 0) {
        state.dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.entries.empty()) {
        state.entries.clear();
        state.dirty = true;
    }
}

void PlayerPrefs::Save() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.path.empty() || !state.dirty) {
        return;
    }
    // The mutex is held through the disk write, so no setter can slip in a change between the text
    // being made and dirty being cleared.
    if (WriteAtomically(state.path, Serialise(state.entries), state.interruptBeforeRename)) {
        state.dirty = false;
    }
}

void PlayerPrefs::UseFile(const std::string& path) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    state.path = path;
    // This takes DataDirLock's mutex while the preferences' mutex is held. DataDirLock never calls
    // back into PlayerPrefs, so the two are not taken in the opposite order.
    RemoveLeftoverTemporaries(path);
    LoadFile(state);
}

void PlayerPrefs::UseMemory() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    state.path.clear();
    state.entries.clear();
    state.dirty = false;
}

std::string PlayerPrefs::filePath() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    return state.path;
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<Entry> out;
    out.reserve(state.entries.size());
    for (const auto& [key, value] : state.entries) {
        out.push_back(Entry{key, value});
    }
    return out;
}

std::string PlayerPrefs::FileIn(const std::string& dataDir) {
    return (fs::path(dataDir) / "playerprefs.json").string();
}

bool PlayerPrefs::ReadFile(const std::string& path, std::vector<Entry>& entries, std::string& error) {
    entries.clear();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        error = "it cannot be opened";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        // Parse has finished before the first push_back, so when it throws, entries is still empty
        // from the clear above.
        for (auto& [key, value] : Parse(buffer.str())) {
            entries.push_back(Entry{key, std::move(value)});
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void PlayerPrefs::SetInterruptSaveBeforeRenameForTests(bool interrupt) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    state.interruptBeforeRename = interrupt;
}

} // namespace Engine
