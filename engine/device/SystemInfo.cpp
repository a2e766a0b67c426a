/*
 * Answers questions about the machine by trying sources in order until one gives a non-empty text.
 * Small files are read whole and trimmed, and an unreadable one counts as empty, so it falls
 * through to the next source. The machine id is turned into a keyed digest in hex.
 */
#include "engine/device/SystemInfo.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/core/Config.h"

namespace Engine {
namespace {

std::string Trimmed(std::string text) {
    // The cast matters: std::isspace is undefined for a negative char. Text of white space alone
    // ends up empty here.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    return text.substr(start);
}

std::string ReadTrimmed(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "";
    }
    return Trimmed(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

} // namespace

std::string SystemInfo::deviceModel() {
    std::string configured = Config::GetString("DeviceModel");
    if (!configured.empty()) {
        return configured;
    }
    std::string product = ReadTrimmed("/sys/class/dmi/id/product_name");
    return product.empty() ? "PC" : product;
}

std::string SystemInfo::IdentifierFromMachineId(const std::string& machineId) {
    static constexpr char kKey[] = "ORVANE device identifier";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The key length leaves out the terminating zero. Changing the key changes every identifier.
    HMAC(EVP_sha1(), kKey, static_cast<int>(sizeof kKey - 1), reinterpret_cast<const unsigned char*>(machineId.data()),
         machineId.size(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA5 becomes "a5", so SHA-1's 20 bytes give 40 digits.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    std::string id = ReadTrimmed("/etc/machine-id");
    if (id.empty()) {
        id = ReadTrimmed("/var/lib/dbus/machine-id");
    }
    if (id.empty()) {
        char host[256] = {};
        // The zeroed buffer is offered one byte short, so it stays terminated even when the name
        // fills it.
        gethostname(host, sizeof host - 1);
        id = host;
    }
    return IdentifierFromMachineId(id);
}

} // namespace Engine
