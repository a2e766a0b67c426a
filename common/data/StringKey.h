#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Tolvex::Common::Data {

// A name that carries its hash, computed once at creation: keys with different hashes are told apart by one integer
// comparison, and the text is compared only when the hashes agree. Immutable.
class StringKey {
public:
    StringKey(std::string name) : _name(std::move(name)), _hash(HashOf(_name)) {} // implicit from a string
    StringKey(std::string_view name) : StringKey(std::string(name)) {}
    // A null C string raises Engine::NullReferenceException: a key always has a name.
    StringKey(const char* name);

    const std::string& Name() const { return _name; }
    int32_t Hash() const { return _hash; }

    explicit operator std::string() const { return _name; }
    explicit operator int32_t() const { return _hash; }

    bool Equals(const StringKey& other) const { return _hash == other._hash && _name == other._name; }
    int32_t GetHashCode() const { return _hash; }

    friend bool operator==(const StringKey& a, const StringKey& b) { return a.Equals(b); }
    friend bool operator!=(const StringKey& a, const StringKey& b) { return a._hash != b._hash || a._name != b._name; }

    // The string hash: 32-bit FNV-1a over the UTF-8 bytes; deterministic, so the same in every run.
    static int32_t HashOf(std::string_view text);

private:
    std::string _name;
    int32_t _hash;
};

} // namespace Tolvex::Common::Data

template <> struct std::hash<Tolvex::Common::Data::StringKey> {
    size_t operator()(const Tolvex::Common::Data::StringKey& key) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(key.GetHashCode()));
    }
};
