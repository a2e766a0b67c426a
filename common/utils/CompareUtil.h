#pragma once

#include <compare>
#include <concepts>
#include <functional>
#include <type_traits>

namespace Tolvex::Common::Utils {

// A three-way answer: an int whose sign counts, or one of the standard ordering types.
template <class R>
concept ThreeWayResult = std::integral<R> || std::convertible_to<R, std::partial_ordering>;

// Turns a three-way answer into an int: negative, zero or positive. An int answer is kept as it is; an unordered
// partial ordering reads as zero.
template <ThreeWayResult R> constexpr int ToCompareInt(R answer) {
    if constexpr (std::same_as<R, int>) {
        return answer;
    } else if constexpr (std::integral<R>) {
        return answer < 0 ? -1 : (answer > 0 ? 1 : 0);
    } else {
        const std::partial_ordering order = answer;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
}

// The three-way comparison of two floating-point numbers in the total order in which NaN precedes every number and
// equals itself: -1, 0 or 1. The chart records sort by it, and so does the game's quicksort for plain numbers.
template <std::floating_point T> constexpr int CompareFloat(T a, T b) {
    if (a < b) {
        return -1;
    }
    if (b < a) {
        return 1;
    }
    if (a == b) {
        return 0;
    }
    const bool aNaN = a != a, bNaN = b != b;
    return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
}

// A type with its own three-way comparison.
template <class T>
concept ThreeWayComparable = requires(const T& a, const T& b) {
    { a <=> b } -> std::convertible_to<std::partial_ordering>;
};

// A comparer of T values: called with (x, y), answers negative when x orders before y, zero when they are equal,
// positive when x orders after y.
template <class C, class T>
concept ThreeWayComparer = std::invocable<C&, const T&, const T&> &&
    ThreeWayResult<std::remove_cvref_t<std::invoke_result_t<C&, const T&, const T&>>>;

// The comparer that uses a type's own three-way comparison.
struct DefaultComparer {
    template <ThreeWayComparable T> constexpr int operator()(const T& x, const T& y) const {
        return ToCompareInt(x <=> y);
    }
};

// Calls a comparer and returns its answer as an int.
template <class T, ThreeWayComparer<T> C> constexpr int CompareWith(C& comparer, const T& x, const T& y) {
    return ToCompareInt(std::invoke(comparer, x, y));
}

// Comparison helpers.
class CompareUtil {
public:
    CompareUtil() = delete;

    // result = the three-way comparison of left with right; true when it is decisive (not zero).
    template <ThreeWayComparable T> static bool TryCompareTo(const T& left, const T& right, int& result) {
        result = DefaultComparer{}(left, right);
        return result != 0;
    }
};

} // namespace Tolvex::Common::Utils
