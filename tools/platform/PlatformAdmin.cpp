/*
 * Writes operator input into the tables that the service reads: apps, table rows, gift codes,
 * identities and board items. A function that has rules checks its arguments first and throws
 * std::invalid_argument before it takes the store lock, so refused input writes nothing. The
 * functions do not call one another and share only the store. Several limits mirror the readers:
 * class and column names must fit the requests of GetClass, and gift values the tests in
 * RedeemGift.
 */
#include "tools/platform/PlatformAdmin.h"

#include <stdexcept>

#include "tools/platform/GiftEndpoint.h"
#include "tools/platform/PlatformStore.h"
#include "tools/platform/ServiceCrypto.h"

namespace ORVANE::Tools::Platform::Admin {
namespace {

bool IsName(const std::string& text, std::size_t maxSize) {
    return !text.empty() && text.size() <= maxSize &&
           text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") ==
               std::string::npos;
}

} // namespace

void AddApp(PlatformStore& store, const std::string& clientId, const std::string& token) {
    if (!IsName(clientId, 64)) {
        throw std::invalid_argument("the client id is 1 to 64 letters, digits, '_' or '-'");
    }
    if (token.empty() || token.size() > 256) {
        throw std::invalid_argument("the token (standard input) must be 1 to 256 bytes");
    }
    auto lock = store.Lock();
    // A known client id keeps its created_at and gets just a new token hash, after which
    // PlatformService::Handle no longer accepts the old token.
    store
        .Prepare("INSERT INTO apps (client_id, token_hash, created_at) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (client_id) DO UPDATE SET token_hash = excluded.token_hash")
        .Bind(1, clientId)
        .Bind(2, Sha256Hex(token))
        .Bind(3, NowSeconds())
        .Run();
}

std::string PutTableRow(PlatformStore& store, const std::string& className, std::optional<std::int64_t> updatedAt,
                        const std::vector<std::pair<std::string, nlohmann::json>>& columns) {
    // IsName lets '-' through for client ids, but the /classes route and the keys parameter of
    // GetClass do not, so a class or column with one could not be asked for by name.
    if (!IsName(className, 64) || className.find('-') != std::string::npos) {
        throw std::invalid_argument("a class name is 1 to 64 letters, digits or '_'");
    }
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [name, value] : columns) {
        if (!IsName(name, 64) || name.find('-') != std::string::npos) {
            throw std::invalid_argument("a column name is 1 to 64 letters, digits or '_'");
        }
        // A column given twice keeps its last value.
        data[name] = value;
    }
    const std::string objectId = RandomHex(12);
    auto lock = store.Lock();
    store.Prepare("INSERT INTO table_rows (class, object_id, updated_at, data) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, className)
        .Bind(2, objectId)
        .Bind(3, updatedAt.value_or(NowMilliseconds()))
        .Bind(4, data.dump())
        .Run();
    return objectId;
}

void AddGift(PlatformStore& store, const GiftCode& gift) {
    if (gift.code.empty() || gift.code.size() > 64) {
        throw std::invalid_argument("a gift code is 1 to 64 bytes");
    }
    CheckGiftContent(gift.content);
    if (gift.uses && *gift.uses < 0) {
        throw std::invalid_argument("--uses must not be negative");
    }
    // RedeemGift refuses once the character's count reaches this limit, so 0 would refuse even the
    // first try.
    if (gift.perCharacter < 1) {
        throw std::invalid_argument("--per-character must be at least 1");
    }
    if (gift.from && gift.until && *gift.from > *gift.until) {
        throw std::invalid_argument("--from must not come after --until");
    }
    auto lock = store.Lock();
    // Replacing writes the whole row, so uses_left starts again from gift.uses. Past redemptions
    // are in another table that is not written here, and RedeemGift goes on counting them per
    // character.
    store
        .Prepare("INSERT OR REPLACE INTO gift_codes (code, content, uses_left, per_character, valid_from, "
                 "valid_until, paused) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .Bind(1, gift.code)
        .Bind(2, gift.content.dump())
        .Bind(3, gift.uses)
        .Bind(4, gift.perCharacter)
        .Bind(5, gift.from)
        .Bind(6, gift.until)
        .Bind(7, static_cast<std::int64_t>(gift.paused))
        .Run();
}

void SetIdentity(PlatformStore& store, const std::string& userId, const std::string& state, const std::string& name) {
    // AgeCode treats a state other than revoked and adult as a minor, so an unknown word must not
    // get into the table.
    if (state != "adult" && state != "minor" && state != "revoked") {
        throw std::invalid_argument("the identity is adult, minor or revoked");
    }
    if (userId.empty() || userId.size() > 256) {
        throw std::invalid_argument("the user id is 1 to 256 bytes");
    }
    auto lock = store.Lock();
    store
        .Prepare("INSERT INTO identities (user_id, state, name, updated_at) VALUES (?1, ?2, ?3, ?4) "
                 "ON CONFLICT (user_id) DO UPDATE SET state = excluded.state, name = excluded.name, "
                 "updated_at = excluded.updated_at")
        .Bind(1, userId)
        .Bind(2, state)
        .Bind(3, name)
        .Bind(4, NowSeconds())
        .Run();
}

// The texts are stored as given; BillboardPage escapes them when it builds HTML.
void AddBoardItem(PlatformStore& store, const std::string& title, const std::string& body) {
    auto lock = store.Lock();
    store.Prepare("INSERT INTO board_items (title, body, created_at) VALUES (?1, ?2, ?3)")
        .Bind(1, title)
        .Bind(2, body)
        .Bind(3, NowSeconds())
        .Run();
}

} // namespace ORVANE::Tools::Platform::Admin
