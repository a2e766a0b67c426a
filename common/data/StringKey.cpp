/*
 * Gives a key its hash and its null check: RequireName runs before the delegated std::string
 * constructor hashes the text.
 */
#include "common/data/StringKey.h"

#include "engine/core/Exceptions.h"

namespace Tolvex::Common::Data {

namespace {
std::string RequireName(const char* name) {
    if (name == nullptr) {
        throw Engine::NullReferenceException();
    }
    return std::string(name);
}
} // namespace

StringKey::StringKey(const char* name) : StringKey(RequireName(name)) {}

int32_t StringKey::HashOf(std::string_view text) {
    uint32_t hash = 2166136261u;
    // Unsigned, so bytes from 0x80 up do not sign-extend into the hash.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

} // namespace Tolvex::Common::Data
