#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace ORVANE::Tools::Platform {

// A failed SQLite call, with SQLite's own message.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement. Values are only ever bound to its parameters (?1, ?2 ...), never spliced into its text.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::optional<std::int64_t> value);
    Statement& BindNull(int index);
    Statement& BindBlob(int index, std::string_view bytes);

    // Runs to the next row: true while there is one.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;
    std::optional<std::int64_t> OptionalInt(int column) const;

private:
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

// The service's one database file, in WAL mode. Opening it brings its schema up to date: every version of the
// schema is one step of the migration list in PlatformStore.cpp, and the file records the last step it ran
// (PRAGMA user_version). A later feature adds its tables as a new step at the end of that list.
//
// One connection, shared by the server's threads: Lock() serialises its use.
class PlatformStore {
public:
    explicit PlatformStore(const std::string& path);
    ~PlatformStore();
    PlatformStore(const PlatformStore&) = delete;
    PlatformStore& operator=(const PlatformStore&) = delete;

    Statement Prepare(std::string_view sql) const { return Statement(_db, sql); }
    // Runs statements of constant text (schema, transactions); never text made from input.
    void Exec(const char* sql) const;
    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(_mutex); }
    // The schema version the file is at.
    int SchemaVersion() const;

    // Runs `work` inside one transaction (rolled back when it throws).
    template <class F> auto Transaction(F&& work) const {
        auto lock = Lock();
        Exec("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Exec("COMMIT");
            } else {
                auto result = work();
                Exec("COMMIT");
                return result;
            }
        } catch (...) {
            Exec("ROLLBACK");
            throw;
        }
    }

    // The number of migration steps this build knows.
    static int LatestSchemaVersion();

private:
    void Migrate();

    sqlite3* _db = nullptr;
    mutable std::recursive_mutex _mutex;
};

} // namespace ORVANE::Tools::Platform
