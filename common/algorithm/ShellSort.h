/*
 * Sorts by insertion passes over items a gap apart, with shrinking gaps; the final pass, with gap
 * 1, is a plain insertion sort over nearly ordered data.
 */
#pragma once

#include <cstddef>
#include <ranges>
#include <utility>

#include "common/utils/CompareUtil.h"

namespace Tolvex::Common::Algorithm {

// A list sorted in place through its index operator.
template <class L>
concept IndexableList = std::ranges::random_access_range<L> && std::ranges::sized_range<L> &&
    requires(L& list, std::size_t i) {
    list[i] = std::move(list[i]);
};

// Shell sort with Hibbard's gaps (2^k - 1: ..., 7, 3, 1), in place through the list's index operator, ascending.
// Not stable.
class ShellSort {
public:
    ShellSort() = delete;

    template <IndexableList L> static void Hibbard(L& list) {
        Utils::DefaultComparer comparer;
        Hibbard(list, comparer);
    }

    template <IndexableList L, class C> static void Hibbard(L& list, C&& comparer) {
        const std::size_t n = list.size();
        // Finds the smallest power of two that is at least n + 1, starting from 2. For n = 10 that
        // is 16, so the gaps run 7, 3, 1; with n below 2, a stays 2 and there is nothing to sort.
        std::size_t a = 2;
        while (a < n + 1) {
            a *= 2;
        }
        if (a < 4) {
            return;
        }
        for (std::size_t gap = a / 2 - 1; gap >= 1; gap /= 2) {
            for (std::size_t index = gap; index < n; ++index) {
                std::ranges::range_value_t<L> item = std::move(list[index]);
                std::size_t j = index;
                // Testing j >= gap first keeps the unsigned j - gap from wrapping below zero.
                while (j >= gap && Utils::CompareWith(comparer, list[j - gap], item) > 0) {
                    list[j] = std::move(list[j - gap]);
                    j -= gap;
                }
                list[j] = std::move(item);
            }
        }
    }
};

} // namespace Tolvex::Common::Algorithm
