#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Engine {

// JSON read from disk or the network nests arrays and objects at most this deep. Deeper text is refused before it
// is parsed, so nothing recursive (copies, dumps, conversions) ever meets a value that would exhaust the stack.
constexpr int kMaxJsonDepth = 64;

// True when the text nests arrays and objects deeper than kMaxJsonDepth. Scans the bytes once without parsing and
// stops at the first level too deep; for text that is not JSON the answer means nothing (its parse fails anyway).
bool JsonNestsTooDeep(std::string_view text, bool ignoreComments = false);

// Why such text was refused: "nests arrays and objects deeper than 64 levels".
std::string JsonTooDeepReason();

// Parses JSON from disk or the network without exceptions: a discarded value when the text is not JSON or nests
// deeper than kMaxJsonDepth. J is nlohmann::json or nlohmann::ordered_json.
template <class J = nlohmann::json> J ParseJsonOrDiscard(std::string_view text, bool ignoreComments = false) {
    if (JsonNestsTooDeep(text, ignoreComments)) {
        return J(J::value_t::discarded);
    }
    return J::parse(text, nullptr, false, ignoreComments);
}

// Parses JSON from disk or the network: throws J::parse_error when the text is not JSON or nests deeper than
// kMaxJsonDepth. The error quotes nothing of the text, which may be the player's data or a secret.
template <class J = nlohmann::json> J ParseJson(std::string_view text, bool ignoreComments = false) {
    if (JsonNestsTooDeep(text, ignoreComments)) {
        throw J::parse_error::create(101, 0, "the text " + JsonTooDeepReason(), nullptr);
    }
    J value = J::parse(text, nullptr, false, ignoreComments);
    if (value.is_discarded()) {
        throw J::parse_error::create(101, 0, "the text is not valid JSON", nullptr);
    }
    return value;
}

} // namespace Engine
