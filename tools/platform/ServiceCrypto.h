#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ORVANE::Tools::Platform {

// The service's own digests and random values (OpenSSL), kept apart from the game's code so that a fault on either
// side of a signed exchange shows.
std::string Sha1Hex(std::string_view text);
std::string Sha256Hex(std::string_view text);
// `bytes` random bytes as lower-case hexadecimal.
std::string RandomHex(int bytes);
// Equal texts, compared in time that does not depend on where they differ.
bool SameText(std::string_view a, std::string_view b);

std::int64_t NowSeconds();
std::int64_t NowMilliseconds();

} // namespace ORVANE::Tools::Platform
