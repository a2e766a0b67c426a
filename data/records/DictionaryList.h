#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"

namespace ORVANE::Data::CustomTypes {

// A dictionary whose values live in a list in insertion order, with a map from each key to its value's position.
// Deleting a key empties its slot (the value type's default) but keeps it, so positions never move and are never
// reused. Not synchronised.
template <class TKey, class TValue, class Hash = std::hash<TKey>> class DictionaryList {
public:
    explicit DictionaryList(int capacity = 0) {
        if (capacity > 0) {
            _indexMapper.reserve(static_cast<std::size_t>(capacity));
            _valueList.reserve(static_cast<std::size_t>(capacity));
        }
    }

    // The number of slots, deleted ones included (not the number of live keys).
    int Count() const { return static_cast<int>(_valueList.size()); }

    void Clear() {
        _indexMapper.clear();
        _valueList.clear();
    }

    // False, changing nothing, when the key is present; otherwise appends the value under the next position.
    bool TryAdd(const TKey& key, TValue value) {
        if (_indexMapper.contains(key)) {
            return false;
        }
        _indexMapper.emplace(key, static_cast<int>(_valueList.size()));
        _valueList.push_back(std::move(value));
        return true;
    }

    // False when the key is absent; otherwise forgets the key and empties its slot. Count does not change.
    bool TryDelete(const TKey& key) {
        const auto it = _indexMapper.find(key);
        if (it == _indexMapper.end()) {
            return false;
        }
        _valueList[static_cast<std::size_t>(it->second)] = TValue{};
        _indexMapper.erase(it);
        return true;
    }

    // True with the value when the key is present; otherwise false with the empty value.
    bool TryGetValue(const TKey& key, TValue& value) const {
        if (const TValue* found = Find(key)) {
            value = *found;
            return true;
        }
        value = TValue{};
        return false;
    }

    // The value of a present key, or nullptr: a lookup without a copy.
    const TValue* Find(const TKey& key) const {
        const auto it = _indexMapper.find(key);
        return it == _indexMapper.end() ? nullptr : &_valueList[static_cast<std::size_t>(it->second)];
    }

    // The value of a present key; an absent key throws Engine::IndexOutOfRangeException
    // "Key {key} is out of DictionaryList's range.".
    const TValue& operator[](const TKey& key) const {
        if (const TValue* found = Find(key)) {
            return *found;
        }
        throw Engine::IndexOutOfRangeException("Key " + KeyText(key) + " is out of DictionaryList's range.");
    }

    // Replaces the value of a present key; an absent key is ignored (nothing is added).
    void Set(const TKey& key, TValue value) {
        const auto it = _indexMapper.find(key);
        if (it != _indexMapper.end()) {
            _valueList[static_cast<std::size_t>(it->second)] = std::move(value);
        }
    }

    // The position of a present key, or -1 (for inspection).
    int IndexOf(const TKey& key) const {
        const auto it = _indexMapper.find(key);
        return it == _indexMapper.end() ? -1 : it->second;
    }
    // The slots in insertion order.
    const std::vector<TValue>& Values() const { return _valueList; }

private:
    static std::string KeyText(const TKey& key) {
        if constexpr (std::is_convertible_v<const TKey&, std::string>) {
            return std::string(key);
        } else {
            std::ostringstream text;
            text << key;
            return text.str();
        }
    }

    std::unordered_map<TKey, int, Hash> _indexMapper;
    std::vector<TValue> _valueList;
};

} // namespace ORVANE::Data::CustomTypes
