#pragma once

#include <string>
#include <variant>
#include <vector>

namespace Engine {

// The player's preferences: a key-value store of typed entries (int, float, string), kept in memory and written to
// one JSON file on Save. Application also saves it at quit, at focus loss and at pause.
//
// A write goes to a temporary file of its own, "<file>.tmp-XXXXXX" (created exclusively), which is fsync'ed and
// renamed over the file before the folder is fsync'ed, so a crash, a full disk or another process saving to the same
// file leaves either an old file or a new one, never a torn, empty or mixed one. Temporaries left by a killed save
// are removed by the next UseFile of the process that holds the data dir's lock (DataDirLock). A file that cannot be
// read is moved aside as "<file>.corrupt-<UTC timestamp>" (never deleted), an error is logged and the store starts
// empty.
//
// The store lives in memory only until UseFile is called (the default in tests). Thread-safe.
class PlayerPrefs {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // A getter returns the default when the key is missing or holds another type.
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0);
    static std::string GetString(const std::string& key, const std::string& def = "");
    // A setter replaces the key's entry whatever type it had.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store to its file when something changed since the last write; a failed write is logged, the old
    // file stays, and the next Save tries again.
    static void Save();

    // Backs the store with a file: drops what is in memory and reads the file (a missing file is an empty store).
    static void UseFile(const std::string& path);
    // Backs the store with memory only, empty.
    static void UseMemory();
    // The backing file, or "" in memory.
    static std::string filePath();
    // Every entry, sorted by key.
    static std::vector<Entry> Entries();

    // The preferences file in a data folder: "<dataDir>/playerprefs.json".
    static std::string FileIn(const std::string& dataDir);
    // Reads a preferences file without using it or touching it (tools). A missing file is an empty store; false with
    // the reason when the file cannot be read.
    static bool ReadFile(const std::string& path, std::vector<Entry>& entries, std::string& error);

    // Test hook: when set, Save writes and syncs the temporary file and stops before the rename, as if the process
    // had died there.
    static void SetInterruptSaveBeforeRenameForTests(bool interrupt);
};

} // namespace Engine
