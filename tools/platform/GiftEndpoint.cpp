/*
 * Decides whether a gift code is granted to a character and builds the signed JSON answer.
 * RedeemGift reads what it can of the body, then works through its checks inside one store
 * transaction: app, signature, time stamp, nonce, request rate, the code itself and the
 * character's own count. The first check that fails ends the call through refuse, and the writes
 * to gift_codes and redemptions come after the last check. Reply gives grants and refusals the
 * same shape. CheckGiftContent stands apart and guards what goes into the store.
 */
#include "tools/platform/GiftEndpoint.h"

#include <stdexcept>

#include "tools/platform/PlatformStore.h"
#include "tools/platform/ServiceCrypto.h"

namespace ORVANE::Tools::Platform {

namespace {

using Json = nlohmann::json;

constexpr std::int64_t kClockSlack = 300;
// A nonce has to be remembered for the whole span in which its time stamp can pass. A request seen
// at 1000 with the time stamp 1300 passes until 1600; its row is deleted from 1601 on, when the
// time stamp is already stale.
constexpr std::int64_t kNonceMemory = 2 * kClockSlack;
constexpr int kRequestsPerMinute = 10;

struct GiftRequest {
    std::string clientId;
    std::string code;
    std::string characterId;
    std::string nonce;
    std::int64_t timestamp = 0;
    std::string sign;
};

// Leaves out untouched on failure, so a field that is missing, not a string or over maxSize bytes
// keeps its earlier value.
bool ReadText(const Json& body, const char* name, std::size_t maxSize, std::string& out) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().size() > maxSize) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// A refusal passes empty content, so its c_sign covers just the time stamp and the client id. The
// client id is a separate parameter because a malformed request and an unknown app are answered
// with an empty one.
Json Reply(const GiftRequest& request, const std::string& clientId, bool success, int error,
           const std::string& content) {
    const std::string t = std::to_string(request.timestamp);
    return Json{{"activity_id", success ? "local" : ""},
                {"nonce_str", request.nonce},
                {"timestamp", request.timestamp},
                {"content", content},
                {"sign", Sha1Hex(t + request.nonce + clientId)},
                {"c_sign", Sha1Hex(t + content + clientId)},
                {"success", success},
                {"error", error}};
}

} // namespace

void CheckGiftContent(const Json& content) {
    if (!content.is_array() || content.empty() || content.size() > 32) {
        throw std::invalid_argument("the content must be a JSON array of 1 to 32 gift items");
    }
    for (const Json& item : content) {
        // The order of these tests matters: reading a missing key from a const Json is undefined,
        // and get_ref throws when the value has another type.
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() ||
            item["name"].get_ref<const std::string&>().empty() ||
            item["name"].get_ref<const std::string&>().size() > 64) {
            throw std::invalid_argument("each gift item needs a \"name\" text of 1 to 64 bytes");
        }
        if (!item.contains("number") || !item["number"].is_number_integer() || item["number"].get<std::int64_t>() < 0 ||
            item["number"].get<std::int64_t>() > 1000000) {
            throw std::invalid_argument("each gift item needs a \"number\" from 0 to 1,000,000");
        }
    }
}

GiftReply RedeemGift(PlatformStore& store, const std::string& requestBody, std::int64_t now) {
    GiftRequest request;
    const Json body = ParseBody(requestBody);
    // What can be read is echoed even when the rest is malformed.
    if (body.is_object()) {
        ReadText(body, "nonce_str", 32, request.nonce);
        if (const auto it = body.find("timestamp"); it != body.end() && it->is_number_integer()) {
            request.timestamp = it->get<std::int64_t>();
        }
    }
    auto refuse = [&](int error, const std::string& clientId = "") {
        return GiftReply{Reply(request, clientId, false, error, ""), error};
    };
    // The nonce is read again because the result of the first read was ignored; here a missing,
    // overlong or empty one refuses the request.
    if (!body.is_object() || !ReadText(body, "client_id", 64, request.clientId) ||
        !ReadText(body, "gift_code", 64, request.code) || !ReadText(body, "character_id", 256, request.characterId) ||
        !ReadText(body, "nonce_str", 32, request.nonce) || request.nonce.empty() || !body.contains("timestamp") ||
        !body["timestamp"].is_number_integer() || !ReadText(body, "sign", 64, request.sign)) {
        return refuse(kGiftMalformed);
    }
    return store.Transaction([&]() -> GiftReply {
        Statement app = store.Prepare("SELECT 1 FROM apps WHERE client_id = ?1");
        app.Bind(1, request.clientId);
        if (!app.Step()) {
            return refuse(kGiftBadRequest);
        }
        const std::string expected = Sha1Hex(std::to_string(request.timestamp) + request.nonce + request.clientId);
        if (!SameText(request.sign, expected)) {
            return refuse(kGiftBadSign, request.clientId);
        }
        store.Prepare("DELETE FROM seen_nonces WHERE seen_at < ?1").Bind(1, now - kNonceMemory).Run();
        if (request.timestamp < now - kClockSlack || request.timestamp > now + kClockSlack) {
            return refuse(kGiftBadRequest, request.clientId);
        }
        // The time stamp is part of the key, so a client may use a nonce again with another time
        // stamp.
        Statement seen =
            store.Prepare("SELECT 1 FROM seen_nonces WHERE client_id = ?1 AND nonce = ?2 AND timestamp = ?3");
        seen.Bind(1, request.clientId).Bind(2, request.nonce).Bind(3, request.timestamp);
        if (seen.Step()) {
            return refuse(kGiftBadRequest, request.clientId);
        }
        store.Prepare("INSERT INTO seen_nonces (client_id, nonce, timestamp, seen_at) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, request.clientId)
            .Bind(2, request.nonce)
            .Bind(3, request.timestamp)
            .Bind(4, now)
            .Run();

        // Rows of 60 seconds and older go first, so the count below covers the last minute. Ten
        // rows refuse the eleventh request, and that one adds no row. The count is per character,
        // whatever code is named.
        store.Prepare("DELETE FROM gift_requests WHERE requested_at <= ?1").Bind(1, now - 60).Run();
        Statement recent = store.Prepare("SELECT COUNT(*) FROM gift_requests WHERE character_id = ?1");
        recent.Bind(1, request.characterId);
        recent.Step();
        if (recent.Int(0) >= kRequestsPerMinute) {
            return refuse(kGiftTooOften, request.clientId);
        }
        store.Prepare("INSERT INTO gift_requests (character_id, requested_at) VALUES (?1, ?2)")
            .Bind(1, request.characterId)
            .Bind(2, now)
            .Run();

        Statement gift = store.Prepare("SELECT content, uses_left, per_character, valid_from, valid_until, paused FROM "
                                       "gift_codes WHERE code = ?1");
        gift.Bind(1, request.code);
        if (!gift.Step()) {
            return refuse(kGiftUnknownCode, request.clientId);
        }
        const std::string content = gift.Text(0);
        const auto usesLeft = gift.OptionalInt(1);
        const std::int64_t perCharacter = gift.Int(2);
        const auto from = gift.OptionalInt(3);
        const auto until = gift.OptionalInt(4);
        // Both ends are inclusive and an absent end sets no limit: with from 100 and until 200,
        // the times 100 and 200 pass and 201 does not.
        if ((from && now < *from) || (until && now > *until)) {
            return refuse(kGiftOutOfTime, request.clientId);
        }
        if (gift.Int(5) != 0) {
            return refuse(kGiftPaused, request.clientId);
        }
        if (usesLeft && *usesLeft <= 0) {
            return refuse(kGiftUsedUp, request.clientId);
        }
        Statement mine = store.Prepare("SELECT COUNT(*) FROM redemptions WHERE code = ?1 AND character_id = ?2");
        mine.Bind(1, request.code).Bind(2, request.characterId);
        mine.Step();
        if (mine.Int(0) >= perCharacter) {
            return refuse(kGiftCharacterLimit, request.clientId);
        }
        // An absent uses_left means an unlimited code, so there is nothing to count down. The test
        // above and this update must stay in one transaction, or two requests could both take the
        // last use.
        if (usesLeft) {
            store.Prepare("UPDATE gift_codes SET uses_left = uses_left - 1 WHERE code = ?1")
                .Bind(1, request.code)
                .Run();
        }
        store.Prepare("INSERT INTO redemptions (code, client_id, character_id, redeemed_at) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, request.code)
            .Bind(2, request.clientId)
            .Bind(3, request.characterId)
            .Bind(4, now)
            .Run();
        return GiftReply{Reply(request, request.clientId, true, 0, content), 0};
    });
}

} // namespace ORVANE::Tools::Platform
