#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ORVANE::Tools::Platform {

class PlatformStore;

// What the operators put into the service's database, one function per admin command.
namespace Admin {

// Registers an app (or gives it a new token); only the token's SHA-256 is kept.
void AddApp(PlatformStore& store, const std::string& clientId, const std::string& token);

// Appends a row to a data table; the update time defaults to now (ms). Returns the row's object id.
std::string PutTableRow(PlatformStore& store, const std::string& className, std::optional<std::int64_t> updatedAt,
                        const std::vector<std::pair<std::string, nlohmann::json>>& columns);

struct GiftCode {
    std::string code;
    nlohmann::json content; // 1 to 32 items {"name", "number" 0 to 1,000,000}
    std::optional<std::int64_t> uses;
    std::int64_t perCharacter = 1;
    std::optional<std::int64_t> from; // Unix seconds
    std::optional<std::int64_t> until;
    bool paused = false;
};
// Adds or replaces a gift code. Throws std::invalid_argument for a bad code or content.
void AddGift(PlatformStore& store, const GiftCode& gift);

// Records a user's identity: "adult", "minor" or "revoked".
void SetIdentity(PlatformStore& store, const std::string& userId, const std::string& state, const std::string& name);

void AddBoardItem(PlatformStore& store, const std::string& title, const std::string& body);

} // namespace Admin

} // namespace ORVANE::Tools::Platform
