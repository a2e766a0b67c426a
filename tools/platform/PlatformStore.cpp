#include "tools/platform/PlatformStore.h"

#include <iterator>

namespace ORVANE::Tools::Platform {
namespace {

// The schema, one step per version; a step runs once per file, in order, inside one transaction. Never change a
// step that has shipped: add a new one.
constexpr const char* kMigrations[] = {
    // 1: apps, users and their hashed tokens, cloud saves with their files, data tables, the age service (identities,
    // verification sessions, play time), reports, the board, gift codes with their redemptions and the anti-replay
    // records of the gift endpoint.
    R"sql(
CREATE TABLE apps (
    client_id TEXT PRIMARY KEY,
    token_hash TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE users (
    object_id TEXT PRIMARY KEY,
    client_id TEXT NOT NULL REFERENCES apps(client_id),
    nickname TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE user_tokens (
    token_hash TEXT PRIMARY KEY,
    object_id TEXT NOT NULL REFERENCES users(object_id),
    created_at INTEGER NOT NULL
);
CREATE TABLE files (
    object_id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    data BLOB NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE saves (
    object_id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(object_id),
    name TEXT NOT NULL,
    summary TEXT NOT NULL,
    modified_at INTEGER NOT NULL,
    file_id TEXT REFERENCES files(object_id),
    created_at INTEGER NOT NULL
);
CREATE TABLE table_rows (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    class TEXT NOT NULL,
    object_id TEXT NOT NULL UNIQUE,
    updated_at INTEGER NOT NULL,
    data TEXT NOT NULL
);
CREATE INDEX table_rows_class ON table_rows(class, seq);
CREATE TABLE identities (
    user_id TEXT PRIMARY KEY,
    state TEXT NOT NULL CHECK (state IN ('adult', 'minor', 'revoked')),
    name TEXT NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE TABLE verify_sessions (
    session TEXT PRIMARY KEY,
    user_id TEXT NOT NULL,
    state TEXT NOT NULL CHECK (state IN ('pending', 'approved', 'closed')),
    created_at INTEGER NOT NULL
);
CREATE TABLE play_time (
    user_id TEXT NOT NULL,
    day TEXT NOT NULL,
    seconds REAL NOT NULL,
    PRIMARY KEY (user_id, day)
);
CREATE TABLE reports (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    client_id TEXT NOT NULL,
    kind TEXT NOT NULL,
    body TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE board_items (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL,
    body TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE gift_codes (
    code TEXT PRIMARY KEY,
    content TEXT NOT NULL,
    uses_left INTEGER,
    per_character INTEGER NOT NULL,
    valid_from INTEGER,
    valid_until INTEGER,
    paused INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE redemptions (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    code TEXT NOT NULL REFERENCES gift_codes(code),
    client_id TEXT NOT NULL,
    character_id TEXT NOT NULL,
    redeemed_at INTEGER NOT NULL
);
CREATE INDEX redemptions_code ON redemptions(code, character_id);
CREATE TABLE gift_requests (
    character_id TEXT NOT NULL,
    requested_at INTEGER NOT NULL
);
CREATE INDEX gift_requests_character ON gift_requests(character_id, requested_at);
CREATE TABLE seen_nonces (
    client_id TEXT NOT NULL,
    nonce TEXT NOT NULL,
    timestamp INTEGER NOT NULL,
    seen_at INTEGER NOT NULL,
    PRIMARY KEY (client_id, nonce, timestamp)
);
)sql",
    // 2: device logins waiting for a person's answer (the device code kept hashed), users by nickname, saves in
    // the order they came.
    R"sql(
CREATE TABLE login_requests (
    device_code_hash TEXT PRIMARY KEY,
    user_code TEXT NOT NULL UNIQUE,
    client_id TEXT NOT NULL REFERENCES apps(client_id),
    state TEXT NOT NULL CHECK (state IN ('pending', 'approved', 'cancelled')),
    object_id TEXT REFERENCES users(object_id),
    expires_at INTEGER NOT NULL
);
CREATE INDEX users_nickname ON users(client_id, nickname);
CREATE INDEX saves_user ON saves(user_id);
)sql",
};

// SQLite keeps one current error message per connection, so this must run straight after the
// failing call, before another call on the same connection replaces the message.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db));
}

} // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : _db(db) {
    // When preparing fails SQLite leaves the statement pointer null, so nothing leaks although the
    // destructor does not run for a constructor that throws.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) != SQLITE_OK) {
        Fail(db, "prepare");
    }
}

Statement::~Statement() {
    sqlite3_finalize(_statement);
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's string may be
    // a temporary. Parameter indexes start at 1, while the column indexes of the readers below
    // start at 0. Binding has to come before the first Step, as SQLite refuses a bind on a
    // statement that is partway through its rows.
    if (sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        Fail(_db, "bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK) {
        Fail(_db, "bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(_statement, index, value) != SQLITE_OK) {
        Fail(_db, "bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::optional<std::int64_t> value) {
    // An empty optional becomes SQL NULL, which keeps "no value" distinct from a stored 0.
    return value ? Bind(index, *value) : BindNull(index);
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    if (sqlite3_bind_blob64(_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(_db, "bind");
    }
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(_statement, index) != SQLITE_OK) {
        Fail(_db, "bind");
    }
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Errors, including a lock still held when the busy timeout runs out, end here. Fail never
    // returns, so no value is needed after it.
    Fail(_db, "step");
}

void Statement::Run() {
    // Steps until SQLite reports the end, dropping rows if there are any; a single Step could
    // leave a statement that yields rows unfinished.
    while (Step()) {
    }
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(_statement, column);
}

double Statement::Double(int column) const {
    return sqlite3_column_double(_statement, column);
}

std::string Statement::Text(int column) const {
    // The text is fetched before its length because sqlite3_column_text may convert the value, and
    // sqlite3_column_bytes then counts the converted form. Using that length keeps embedded zero
    // bytes. NULL reads as "", so callers that must tell the two apart need IsNull.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
}

std::string Statement::Blob(int column) const {
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both read as
    // "".
    const auto* data = static_cast<const char*>(sqlite3_column_blob(_statement, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
}

std::optional<std::int64_t> Statement::OptionalInt(int column) const {
    // Int alone would return 0 for NULL, so the check must come first.
    if (IsNull(column)) {
        return std::nullopt;
    }
    return Int(column);
}

PlatformStore::PlatformStore(const std::string& path) {
    // FULLMUTEX makes single SQLite calls safe across threads, but not a sequence such as bind,
    // step and read; the store's Lock covers those.
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied first because closing frees it; a null handle means SQLite could
        // not allocate one.
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw StoreError("cannot open the database " + path + ": " + message);
    }
    // Waits up to 5000 ms for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(_db, 5000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA foreign_keys=ON");
        Exec("PRAGMA synchronous=NORMAL");
        Migrate();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here.
        sqlite3_close(_db);
        throw;
    }
}

PlatformStore::~PlatformStore() {
    sqlite3_close(_db);
}

void PlatformStore::Exec(const char* sql) const {
    char* error = nullptr;
    // Runs every statement in the string in turn and stops at the first failure, which lets one
    // migration step hold many CREATE statements.
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the error text, so it is copied before being freed.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError(message);
    }
}

int PlatformStore::SchemaVersion() const {
    Statement version = Prepare("PRAGMA user_version");
    // A newly created file reports 0, meaning no step has run.
    return version.Step() ? static_cast<int>(version.Int(0)) : 0;
}

int PlatformStore::LatestSchemaVersion() {
    // Derived from the list's length, so appending a step raises the version by itself; with two
    // steps it is 2.
    return static_cast<int>(std::size(kMigrations));
}

void PlatformStore::Migrate() {
    const int from = SchemaVersion();
    // Refuses a file with more steps than this build knows, rather than working on tables of an
    // unknown shape.
    if (from > LatestSchemaVersion()) {
        throw StoreError("the database was written by a newer service (schema " + std::to_string(from) + ")");
    }
    // The stored version is also the index of the next step: a file at 1 skips kMigrations[0],
    // runs kMigrations[1] and is then marked 2. Each step commits together with its new version,
    // so a failure rolls both back and the next open retries that step, while earlier steps stay
    // done.
    for (int step = from; step < LatestSchemaVersion(); ++step) {
        Transaction([&] {
            Exec(kMigrations[step]);
            // The version is a number of ours, not input.
            Exec(("PRAGMA user_version=" + std::to_string(step + 1)).c_str());
        });
    }
}

} // namespace ORVANE::Tools::Platform
