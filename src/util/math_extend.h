#pragma once

#include <ranges>
#include <stdexcept>
#include <vector>

#include "engine/math/random.h"

// Random draws from the game's shared generator, and an in-place integer sort.
class MathExtend {
public:
    MathExtend() = delete;

    // True when a draw from 0..99 is at most `percent`: 0 still succeeds once in a hundred, 99 and
    // above always do.
    static bool Percent(int percent);

    // A copy of the element at a random index. Throws std::out_of_range for an empty array.
    template <std::ranges::random_access_range Values>
    requires std::ranges::sized_range<const Values>
    static std::ranges::range_value_t<Values> GetRandomValue(const Values& values) {
        const auto count = static_cast<int>(std::ranges::size(values));
        if (count == 0) {
            throw std::out_of_range("GetRandomValue of an empty array");
        }
        return std::ranges::begin(values)[engine::Random::Shared().Range(0, count)];
    }

    // Sorts Nums[IndexLeft..IndexRight], both included, ascending. A range of fewer than two elements is
    // left alone; a longer one reaching outside the list throws std::out_of_range.
    static void QuickSort(std::vector<int>& Nums, int IndexLeft, int IndexRight);

private:
    static void Swap(std::vector<int>& Nums, int index1, int index2);
};
