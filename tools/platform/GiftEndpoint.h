#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace ORVANE::Tools::Platform {

class PlatformStore;

// The gift endpoint's error codes, in the order its rules are checked.
enum GiftError : int {
    kGiftMalformed = 100001,
    kGiftBadSign = 100004,
    kGiftBadRequest = 100005, // unknown client id, a stale time stamp or a nonce seen before
    kGiftOutOfTime = 100008,
    kGiftPaused = 100009,
    kGiftTooOften = 100011,
    kGiftUsedUp = 100012,
    kGiftUnknownCode = 100016,
    kGiftCharacterLimit = 100017,
};

struct GiftReply {
    nlohmann::json body;
    int error = 0; // 0 when granted
};

// Redeems a code from the game's signed request body at the time `now` (Unix seconds). The reply echoes the
// request's "nonce_str" and "timestamp" and signs them with the client id: "sign" = SHA-1 of timestamp + nonce +
// client id, "c_sign" = SHA-1 of timestamp + content + client id (lower-case hexadecimal).
GiftReply RedeemGift(PlatformStore& store, const std::string& requestBody, std::int64_t now);

// Reads a request body: a discarded value when it is not JSON or nests arrays and objects deeper than 64 levels (so
// nothing recursive ever meets it).
nlohmann::json ParseBody(const std::string& text);

// Checks a gift list as `gift add` takes it: a JSON array of 1 to 32 objects {"name": text, "number": 0 to
// 1,000,000}. Throws std::invalid_argument naming what is wrong.
void CheckGiftContent(const nlohmann::json& content);

} // namespace ORVANE::Tools::Platform
