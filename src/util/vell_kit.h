#pragma once

#include <utility>
#include <vector>

#include "engine/math/random.h"

class VellKit {
public:
    VellKit() = delete;

    // Reorders `original` in place and returns it: each position i swaps with a random position drawn
    // over the whole list (not only i and later), so the orders are not all equally likely.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& original) {
        const int count = static_cast<int>(original.size());
        for (int i = 0; i < count; ++i) {
            const int j = engine::Random::Shared().Range(0, count);
            if (j != i) {
                using std::swap;
                swap(original[i], original[j]);
            }
        }
        return original;
    }
};
