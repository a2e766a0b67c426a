#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/algorithm/detail/ListIndex.h"
#include "common/utils/CompareUtil.h"
#include "engine/core/Exceptions.h"

namespace Tolvex::Common::Algorithm {

namespace Detail {

template <class M>
concept Dictionary = requires(M& map, const typename M::key_type& key) {
    typename M::key_type;
    typename M::mapped_type;
    { map.find(key) } -> std::same_as<typename M::iterator>;
    map.clear();
};

template <class P>
concept PointerLike = requires(P& p) {
    static_cast<bool>(p);
    p.operator->();
}
|| std::is_pointer_v<P>;

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class T, class D> struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

} // namespace Detail

// Operations on std::vector (and the lists derived from it), on dictionaries (std::map, std::unordered_map) and on
// std::queue. The first argument is the container the operation works on.
class CollectionsExtension {
public:
    CollectionsExtension() = delete;

    // What OrderedInsert does when the list already holds an item equal to the new one.
    enum class ResolveEqual : std::int32_t {
        BeforeEqual = 0,
        AfterEqual = 1,
        ReplaceFirstEqual = 2,
    };

    // Inserts item into a list sorted by the items' own comparison; returns the index at which item now stands.
    template <class T, class A>
    requires Utils::ThreeWayComparable<T>
    static std::int32_t OrderedInsert(std::vector<T, A>& list, const std::type_identity_t<T>& item,
                                      ResolveEqual resolve = ResolveEqual::AfterEqual) {
        Utils::DefaultComparer comparer;
        return OrderedInsert(list, item, comparer, resolve);
    }

    // The same, ordering by comparer.
    template <class T, class A, class C>
    requires Utils::ThreeWayComparer<C, T>
    static std::int32_t OrderedInsert(std::vector<T, A>& list, const std::type_identity_t<T>& item, C&& comparer,
                                      ResolveEqual resolve = ResolveEqual::AfterEqual) {
        const auto [hit, index] = BinarySearch(list, item, comparer);
        if (!hit) {
            list.insert(list.begin() + index, item);
            return index;
        }
        switch (resolve) {
        case ResolveEqual::BeforeEqual:
            list.insert(list.begin() + index, item);
            return index;
        case ResolveEqual::AfterEqual: {
            std::int32_t at = index;
            const std::int32_t count = Detail::CountOf(list);
            while (at < count && Utils::CompareWith(comparer, list[static_cast<std::size_t>(at)], item) == 0) {
                ++at;
            }
            list.insert(list.begin() + at, item);
            return at;
        }
        case ResolveEqual::ReplaceFirstEqual:
            list[static_cast<std::size_t>(index)] = item;
            return index;
        }
        throw ::Engine::ArgumentOutOfRangeException(
            "Unsupported ResolveEqual value for OrderedInsert (Parameter 'resolve')\nActual value was " +
            std::to_string(static_cast<std::int32_t>(resolve)) + ".");
    }

    // First index, scanning upwards, where match(list[i], value) holds; -1 if none.
    template <class T, class A, class V, class Match>
    requires std::predicate<Match&, const T&, const V&>
    static std::int32_t IndexOfFirstMatchedValue(const std::vector<T, A>& list, const V& value, Match&& match) {
        const std::int32_t count = Detail::CountOf(list);
        for (std::int32_t i = 0; i < count; ++i) {
            if (std::invoke(match, list[static_cast<std::size_t>(i)], value)) {
                return i;
            }
        }
        return -1;
    }

    // Last index, scanning downwards, where match(list[i], value) holds; -1 if none.
    template <class T, class A, class V, class Match>
    requires std::predicate<Match&, const T&, const V&>
    static std::int32_t IndexOfLastMatchedValue(const std::vector<T, A>& list, const V& value, Match&& match) {
        for (std::int32_t i = Detail::CountOf(list) - 1; i >= 0; --i) {
            if (std::invoke(match, list[static_cast<std::size_t>(i)], value)) {
                return i;
            }
        }
        return -1;
    }

    // Bisection for the first index where the predicate holds; the predicate must be false for a leading part of
    // the list and true for the rest. -1 when it holds nowhere.
    template <class T, class A, class V, class Pred>
    requires std::predicate<Pred&, const T&, const V&>
    static std::int32_t IndexOfFirstMatchedValueBinarySearch(const std::vector<T, A>& list, const V& value,
                                                             Pred&& matchOrAfterValue) {
        if (list.empty() || !std::invoke(matchOrAfterValue, list.back(), value)) {
            return -1;
        }
        std::int64_t lo = 0;
        std::int64_t hi = static_cast<std::int64_t>(list.size()) - 1;
        while (lo < hi) {
            const std::int64_t mid = (lo + hi) / 2;
            if (std::invoke(matchOrAfterValue, list[static_cast<std::size_t>(mid)], value)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return static_cast<std::int32_t>(hi);
    }

    // Bisection for the last index where the predicate holds; the predicate must be true for a leading part of the
    // list and false for the rest. -1 when it holds nowhere.
    template <class T, class A, class V, class Pred>
    requires std::predicate<Pred&, const T&, const V&>
    static std::int32_t IndexOfLastMatchedValueBinarySearch(const std::vector<T, A>& list, const V& value,
                                                            Pred&& matchOrBeforeValue) {
        if (list.empty() || !std::invoke(matchOrBeforeValue, list.front(), value)) {
            return -1;
        }
        std::int64_t lo = 0;
        std::int64_t hi = static_cast<std::int64_t>(list.size()) - 1;
        while (lo < hi) {
            const std::int64_t mid = (lo + hi + 1) / 2;
            if (std::invoke(matchOrBeforeValue, list[static_cast<std::size_t>(mid)], value)) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        return static_cast<std::int32_t>(lo);
    }

    // Cuts the list down to size items, or appends default values up to size; a negative size fails with the
    // out-of-range error.
    template <class T, class A> static void Resize(std::vector<T, A>& list, std::int32_t size) {
        if (size < 0) {
            Detail::ThrowIndexOutOfRange();
        }
        list.resize(static_cast<std::size_t>(size));
    }

    // Moves the last item into slot index and drops the last slot; the order of the others is not kept.
    template <class T, class A> static void RemoveAndFillWithLast(std::vector<T, A>& list, std::int32_t index) {
        const std::size_t slot = Detail::CheckedIndex(index, list.size());
        const std::size_t last = list.size() - 1;
        if (slot != last) {
            list[slot] = std::move(list[last]);
        }
        list.pop_back();
    }

    // Removes every item for which conditionRemove holds, filling each hole with the last item.
    template <class T, class A, class Pred>
    requires std::predicate<Pred&, const T&>
    static void RemoveAllAndFillWithLast(std::vector<T, A>& list, Pred&& conditionRemove) {
        std::int32_t i = 0;
        while (i < Detail::CountOf(list)) {
            if (std::invoke(conditionRemove, list[static_cast<std::size_t>(i)])) {
                RemoveAndFillWithLast(list, i);
            } else {
                ++i;
            }
        }
    }

    // The front item of a queue without removing it, or the default value when it is empty.
    template <class T, class C> static T PeekNullable(const std::queue<T, C>& queue) {
        return queue.empty() ? T{} : queue.front();
    }

    // Disposes every value in the dictionary's order, then clears it. A failing Dispose (or an empty value) stops
    // the pass there and leaves the dictionary as it is.
    template <Detail::Dictionary M> static void DisposeAllValuesAndClear(M& dict) {
        if (dict.empty()) {
            return;
        }
        for (auto& entry : dict) {
            DisposeValue(entry.second);
        }
        dict.clear();
    }

    // The stored value; a missing key gets create() (or create(key)) stored and returned. A failing create adds
    // nothing.
    template <Detail::Dictionary M, class F>
    requires std::invocable<F&> && std::convertible_to < std::invoke_result_t<F&>,
    typename M::mapped_type >
        static typename M::mapped_type& GetOrCreate(M& dict, const typename M::key_type& key, F&& create) {
        if (auto it = dict.find(key); it != dict.end()) {
            return it->second;
        }
        typename M::mapped_type value = std::invoke(create);
        return dict.emplace(key, std::move(value)).first->second;
    }

    template <Detail::Dictionary M, class F>
    requires(!std::invocable<F&>) &&
        std::invocable<F&, const typename M::key_type&>&& std::convertible_to<
            std::invoke_result_t<F&, const typename M::key_type&>, typename M::mapped_type> static
        typename M::mapped_type& GetOrCreate(M& dict, const typename M::key_type& key, F&& create) {
        if (auto it = dict.find(key); it != dict.end()) {
            return it->second;
        }
        typename M::mapped_type value = std::invoke(create, key);
        return dict.emplace(key, std::move(value)).first->second;
    }

    // The stored value; a missing key gets a new default-made TNew. For dictionaries of std::shared_ptr or
    // std::unique_ptr the new object is made on the heap; TNew derives from the value type (or the pointed-to type).
    template <class TNew, Detail::Dictionary M>
    static typename M::mapped_type& GetOrNew(M& dict, const typename M::key_type& key) {
        using V = typename M::mapped_type;
        if (auto it = dict.find(key); it != dict.end()) {
            return it->second;
        }
        if constexpr (Detail::IsSharedPtr<V>::value) {
            return dict.emplace(key, std::make_shared<TNew>()).first->second;
        } else if constexpr (Detail::IsUniquePtr<V>::value) {
            return dict.emplace(key, std::make_unique<TNew>()).first->second;
        } else {
            return dict.emplace(key, V(TNew{})).first->second;
        }
    }

    // Adds value under key if the key is missing; returns the stored value (the given one is dropped when the key
    // exists).
    template <Detail::Dictionary M>
    static typename M::mapped_type& GetOrAdd(M& dict, const typename M::key_type& key, typename M::mapped_type value) {
        return dict.try_emplace(key, std::move(value)).first->second;
    }

    // The stored pointer, or nullptr.
    template <Detail::Dictionary M>
    requires std::copy_constructible<typename M::mapped_type> &&
        std::constructible_from<typename M::mapped_type, std::nullptr_t>
    static typename M::mapped_type GetOrNull(const M& dict, const typename M::key_type& key) {
        auto it = dict.find(key);
        return it == dict.end() ? typename M::mapped_type(nullptr) : it->second;
    }

    // The stored value, or nothing.
    template <Detail::Dictionary M>
    static std::optional<typename M::mapped_type> GetNullable(const M& dict, const typename M::key_type& key) {
        auto it = dict.find(key);
        if (it == dict.end()) {
            return std::nullopt;
        }
        return it->second;
    }

private:
    // The list's own bisection: the first equal item it reaches is the hit; without a hit, the insertion point.
    template <class T, class A, class C>
    static std::pair<bool, std::int32_t> BinarySearch(const std::vector<T, A>& list, const T& item, C& comparer) {
        std::int32_t lo = 0;
        std::int32_t hi = Detail::CountOf(list) - 1;
        while (lo <= hi) {
            const std::int32_t mid = lo + (hi - lo) / 2;
            const int c = Utils::CompareWith(comparer, list[static_cast<std::size_t>(mid)], item);
            if (c == 0) {
                return {true, mid};
            }
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return {false, lo};
    }

    template <class V> static void DisposeValue(V& value) {
        if constexpr (requires { value.Dispose(); }) {
            value.Dispose();
        } else {
            static_assert(Detail::PointerLike<V>, "DisposeAllValuesAndClear needs values with Dispose()");
            if (!value) {
                throw ::Engine::NullReferenceException("Object reference not set to an instance of an object.");
            }
            value->Dispose();
        }
    }
};

} // namespace Tolvex::Common::Algorithm
