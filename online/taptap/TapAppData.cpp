/*
 * Builds a release's TapAppData from the engine configuration, passing each setting through a
 * check of its form before the object is constructed. A value that fails its check ends the whole
 * construction with an exception.
 */
#include "online/taptap/TapAppData.h"

#include <cctype>

#include "engine/core/Config.h"
#include "engine/core/Exceptions.h"
#include "platform/gameplatform/PlatformConnection.h"

namespace ORVANE::Network::TapTap {
namespace {

// True for empty text, so callers have to check the length themselves.
bool AllOf(const std::string& text, int (*test)(int)) {
    for (const char c : text) {
        // The character tests are undefined for negative values, which a plain char can hold for
        // non-ASCII bytes; hence the cast.
        if (!test(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

int IsLowerOrDigit(int c) {
    return std::islower(c) || std::isdigit(c);
}

std::string Read(const std::string& name, bool (*valid)(const std::string&), const char* form) {
    const std::string value = Engine::Config::GetString(name);
    if (!valid(value)) {
        throw Engine::ArgumentException("The setting " + name + " must be " + form + ".");
    }
    return value;
}

} // namespace

TapAppData TapAppData::FromSettings(const std::string& release) {
    const std::string prefix = "Tap" + release;
    // C++ leaves the order of these argument evaluations open, so with several bad settings it is
    // not fixed which one the exception names.
    return TapAppData(
        Read(
            prefix + "ClientId", [](const std::string& v) { return v.size() == 18 && AllOf(v, IsLowerOrDigit); },
            "18 lower-case letters and digits"),
        Read(
            prefix + "ClientToken",
            [](const std::string& v) { return v.size() == 40 && AllOf(v, [](int c) { return std::isalnum(c); }); },
            "40 letters and digits"),
        Read(prefix + "ClientUrl", GamePlatform::PlatformConnection::IsSecureOrLoopback,
             "an https URL or an http URL on a loopback address"),
        Read(prefix + "BillboardUrl", GamePlatform::PlatformConnection::IsSecureOrLoopback,
             "an https URL or an http URL on a loopback address"),
        Read(
            prefix + "StoreId",
            [](const std::string& v) {
                return !v.empty() && v.size() <= 20 && AllOf(v, [](int c) { return std::isdigit(c); });
            },
            "decimal digits"));
}

} // namespace ORVANE::Network::TapTap
