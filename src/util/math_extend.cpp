/*
 * Draws percentage chances and sorts integers in place by recursive partitioning around a pivot.
 */
#include "src/util/math_extend.h"

bool MathExtend::Percent(int percent) {
    return engine::Random::Shared().Range(0, 100) <= percent;
}

void MathExtend::QuickSort(std::vector<int>& Nums, int IndexLeft, int IndexRight) {
    if (IndexLeft < IndexRight && (IndexLeft < 0 || IndexRight >= static_cast<int>(Nums.size()))) {
        throw std::out_of_range("QuickSort range outside the list");
    }
    int left = IndexLeft;
    const int right = IndexRight;
    // Recursion sorts the part left of the pivot, and the loop carries on with the right part.
    while (left < right) {
        const int pivot = Nums[left];
        int i = left;
        int j = right;
        do {
            // The right scan goes first, so i and j meet on a value no larger than the pivot,
            // which may then move to the left end.
            while (i < j && Nums[j] >= pivot) {
                --j;
            }
            while (i < j && Nums[i] <= pivot) {
                ++i;
            }
            Swap(Nums, i, j);
        } while (i < j);
        Swap(Nums, left, i);
        QuickSort(Nums, left, i - 1);
        left = i + 1;
    }
}

void MathExtend::Swap(std::vector<int>& Nums, int index1, int index2) {
    const int kept = Nums[index1];
    Nums[index1] = Nums[index2];
    Nums[index2] = kept;
}
