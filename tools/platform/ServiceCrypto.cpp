/*
 * Turns OpenSSL's digest, random and comparison calls into plain string functions: raw bytes leave
 * as lower-case hexadecimal, and a digest or random call that fails becomes a std::runtime_error
 * instead of a wrong value.
 */
#include "tools/platform/ServiceCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace ORVANE::Tools::Platform {
namespace {

// Writes the high half of each byte first and keeps leading zeros, so the byte 10 becomes "0a" and
// the result has exactly twice size characters.
std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

std::string Digest(const EVP_MD* type, std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, type, nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    return Hex(digest, size);
}

} // namespace

std::string Sha1Hex(std::string_view text) {
    return Digest(EVP_sha1(), text);
}

std::string Sha256Hex(std::string_view text) {
    return Digest(EVP_sha256(), text);
}

std::string RandomHex(int bytes) {
    // A negative count becomes a huge size_t in the cast, so the vector throws std::length_error
    // before RAND_bytes is reached.
    std::vector<unsigned char> data(static_cast<std::size_t>(bytes));
    if (RAND_bytes(data.data(), bytes) != 1) {
        throw std::runtime_error("no random bytes");
    }
    return Hex(data.data(), data.size());
}

bool SameText(std::string_view a, std::string_view b) {
    // The sizes must agree first, because CRYPTO_memcmp reads a.size() bytes from both sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace ORVANE::Tools::Platform
