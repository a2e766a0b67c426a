#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "common/utils/CompareUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

namespace ORVANE::Utils {

namespace Detail {
// Raw pointers and smart references (shared_ptr, unique_ptr, Engine::Ref) to records.
template <class T> auto Pointee(const T& p) {
    if constexpr (std::is_pointer_v<T>) {
        return p;
    } else {
        return p.get();
    }
}
template <class T>
concept RecordPointer = (std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>) || requires(const T& p) {
    { p.get() } -> std::convertible_to<const volatile void*>;
    requires std::is_class_v<std::remove_pointer_t<decltype(p.get())>>;
};
} // namespace Detail

// How FastSort compares two elements when no comparison function is given: the element's own three-way comparison
// (`CompareTo`, negative, zero or positive), else its `<=>`, else its `<`. Floating-point numbers use the total order
// in which NaN precedes every number and equals itself. Elements that point to records compare the records: an empty
// element raises Engine::NullReferenceException when its comparison is asked for, the same record is equal to
// itself, and every record sorts after an empty one.
template <class T> int ThreeWayCompare(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return Tolvex::Common::Utils::CompareFloat(a, b);
    } else if constexpr (Detail::RecordPointer<T>) {
        const auto* pa = Detail::Pointee(a);
        const auto* pb = Detail::Pointee(b);
        if (pa == nullptr) {
            throw Engine::NullReferenceException();
        }
        if (pa == pb) {
            return 0;
        }
        if (pb == nullptr) {
            return 1;
        }
        return ThreeWayCompare(*pa, *pb);
    } else if constexpr (requires { a.CompareTo(b); }) {
        const auto r = a.CompareTo(b);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else if constexpr (std::three_way_comparable<T>) {
        const auto r = a <=> b;
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
}

namespace Detail {
template <class F> struct IsStdFunction : std::false_type {};
template <class Sig> struct IsStdFunction<std::function<Sig>> : std::true_type {};
// Callables that can be empty: std::function and function pointers.
template <class F>
inline constexpr bool kNullable = IsStdFunction<std::remove_cvref_t<F>>::value || std::is_pointer_v<std::decay_t<F>>;

template <class F> bool IsNull(const F& f) {
    if constexpr (kNullable<F>) {
        return !f;
    } else {
        return false;
    }
}

// Output collections of Inverse: a dictionary (anything with try_emplace) or a list of pairs.
template <class C>
concept Dictionary = requires(C& c, typename C::key_type k, typename C::mapped_type v) {
    c.try_emplace(k, v);
};
} // namespace Detail

// Small general helpers used across the game: an in-place quicksort, array iteration, dictionary inversion,
// guarded calls and a delayed call.
class Utility {
public:
    // Sorts ascending in place by an unstable quicksort that partitions each range around its first element, and
    // returns the same collection. The order of equal elements follows from that partition and is kept exactly.
    // The smaller side of each partition is sorted by recursion and the larger by the loop, so the stack stays
    // shallow, and a range that is already in order is left as it is at once instead of being partitioned element by
    // element (the partition would not move anything in it). Both need a consistent ordering.
    template <std::ranges::random_access_range R> static R& FastSort(R& array) {
        const auto n = std::ranges::ssize(array);
        if (n > 0) {
            FastSort(array, 0, static_cast<std::ptrdiff_t>(n - 1));
        }
        return array;
    }

    // The same with `compareFunc(x, y)`, true when x may stand at or after y (x >= y sorts ascending).
    template <std::ranges::random_access_range R, class F> static R& FastSort(R& array, F&& compareFunc) {
        const auto n = std::ranges::ssize(array);
        if (n > 0) {
            FastSort(array, 0, static_cast<std::ptrdiff_t>(n - 1), compareFunc);
        }
        return array;
    }

    // The workers on the index range left..right (inclusive).
    template <std::ranges::random_access_range R>
    static void FastSort(R& array, std::ptrdiff_t left, std::ptrdiff_t right) {
        using T = std::ranges::range_value_t<R>;
        SortRange(array, left, right, [](const T& element, const T& pivot) { return ThreeWayCompare(element, pivot); });
    }

    template <std::ranges::random_access_range R, class F>
    static void FastSort(R& array, std::ptrdiff_t left, std::ptrdiff_t right, F&& compareFunc) {
        using T = std::ranges::range_value_t<R>;
        // True ("may stand at or after") reads as "not before" in the downward scan and as "after" in the upward
        // scan, exactly as the three-way result +1 does; false reads as -1 in both.
        SortRange(array, left, right,
                  [&compareFunc](const T& element, const T& pivot) { return compareFunc(element, pivot) ? 1 : -1; });
    }

    // Calls action(element) for each element in index order; an empty std::function does nothing.
    template <std::ranges::range R, class F> static void ForEach(R&& array, F&& action) {
        if constexpr (Detail::kNullable<F>) {
            if (!action) {
                return;
            }
        }
        int index = 0;
        for (auto&& element : array) {
            if constexpr (std::is_invocable_v<F&, decltype(element), int>) {
                action(element, index);
            } else {
                action(element);
            }
            ++index;
        }
    }

    // Calls action(obj); an empty action does nothing, and an exception is caught and logged as
    // "Failed To Action!\n" + its message.
    template <class F, class T> static void TryAction(F&& action, T&& obj) {
        if (Detail::IsNull(action)) {
            return;
        }
        try {
            action(std::forward<T>(obj));
        } catch (const std::exception& e) {
            Engine::Debug::Log(std::string("Failed To Action!\n") + e.what());
        } catch (...) {
            Engine::Debug::Log("Failed To Action!\nUnknown exception.");
        }
    }

    // Runs tryToDo and returns true when it throws nothing (an empty tryToDo counts as success). On an exception
    // returns false after calling catchToDo(exception) when given; an exception of catchToDo itself is logged as
    // "Failed To Catch Error!\n" + its message.
    static bool TryAndCatch(const std::function<void()>& tryToDo,
                            const std::function<void(const std::exception&)>& catchToDo = {}) {
        if (!tryToDo) {
            return true;
        }
        try {
            tryToDo();
            return true;
        } catch (const std::exception& e) {
            CallCatch(catchToDo, e);
        } catch (...) {
            CallCatch(catchToDo, std::runtime_error("Unknown exception."));
        }
        return false;
    }

    // Runs `act` once after `waitTime` seconds of scaled game time, as the completion of an empty tween.
    static void WaitToDo(float waitTime, std::function<void()> act);

    // Inverts a dictionary or a list of (key, value) pairs into a dictionary value -> key (a repeated value raises
    // Engine::ArgumentException) or a list of (value, key) pairs, in the source's order. An empty source gives an
    // empty result and false.
    template <std::ranges::range Source, class Target> static bool Inverse(const Source& origin, Target& inverse) {
        inverse = Target{};
        if (std::ranges::empty(origin)) {
            return false;
        }
        for (const auto& [key, value] : origin) {
            if constexpr (Detail::Dictionary<Target>) {
                if (!inverse.try_emplace(value, key).second) {
                    throw Engine::ArgumentException("An item with the same key has already been added.");
                }
            } else {
                inverse.emplace_back(value, key);
            }
        }
        return true;
    }

    // The key of the first entry whose engine object is `value` (a destroyed object counts as null); when none
    // matches, the first key, and for an empty dictionary a default key.
    template <class Map, class V> static typename Map::key_type GetKey(const Map& origin, const V& value) {
        const Engine::Ref<Engine::Object> wanted(value);
        for (const auto& [key, object] : origin) {
            if (Engine::Ref<Engine::Object>(object) == wanted) {
                return key;
            }
        }
        return origin.empty() ? typename Map::key_type{} : std::ranges::begin(origin)->first;
    }

private:
    static void CallCatch(const std::function<void(const std::exception&)>& catchToDo, const std::exception& e) {
        if (!catchToDo) {
            return;
        }
        try {
            catchToDo(e);
        } catch (const std::exception& inner) {
            Engine::Debug::Log(std::string("Failed To Catch Error!\n") + inner.what());
        } catch (...) {
            Engine::Debug::Log("Failed To Catch Error!\nUnknown exception.");
        }
    }

    // cmp(element, pivot): negative when the element sorts before the pivot, positive when after, zero when equal.
    // The pivot starts at i and travels between i and j, so it is compared in place, never copied.
    template <class R, class Cmp> static void SortRange(R& array, std::ptrdiff_t left, std::ptrdiff_t right, Cmp cmp) {
        if (left < right && (left < 0 || right >= static_cast<std::ptrdiff_t>(std::ranges::ssize(array)))) {
            throw Engine::ArgumentOutOfRangeException("FastSort: the range lies outside the collection.");
        }
        auto at = [&array](std::ptrdiff_t k) -> decltype(auto) { return std::ranges::begin(array)[k]; };
        while (left < right) {
            if (IsInOrder(array, left, right, cmp)) {
                return;
            }
            std::ptrdiff_t i = left, j = right;
            while (i < j) {
                while (j > i && cmp(at(j), at(i)) >= 0) {
                    --j;
                }
                if (i != j) {
                    std::ranges::iter_swap(std::ranges::begin(array) + i, std::ranges::begin(array) + j);
                }
                while (i < j && cmp(at(i), at(j)) <= 0) {
                    ++i;
                }
                if (i != j) {
                    std::ranges::iter_swap(std::ranges::begin(array) + j, std::ranges::begin(array) + i);
                }
            }
            // The two sides are sorted independently of each other, so their order of treatment does not change
            // the result; taking the smaller one by recursion bounds the depth by log2 of the length.
            if (i - left < right - i) {
                SortRange(array, left, i - 1, cmp);
                left = i + 1;
            } else {
                SortRange(array, i + 1, right, cmp);
                right = i - 1;
            }
        }
    }

    // True when no element of left..right sorts before its predecessor. On such a range the partition moves nothing
    // (every element is found "not before" the first one) and its right side is in order again, so the quicksort
    // would leave the whole range untouched.
    template <class R, class Cmp> static bool IsInOrder(R& array, std::ptrdiff_t left, std::ptrdiff_t right, Cmp& cmp) {
        auto first = std::ranges::begin(array);
        for (std::ptrdiff_t k = left + 1; k <= right; ++k) {
            if (cmp(first[k], first[k - 1]) < 0) {
                return false;
            }
        }
        return true;
    }
};

} // namespace ORVANE::Utils
