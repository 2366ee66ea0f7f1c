/*
 * Checks the random helpers by counting many draws, and the sort by comparing results with known
 * or standard-sorted lists. The random tests share the engine's common generator, which the
 * fixture seeds before each of them. The sort tests stay outside that fixture, and the one that
 * needs random input makes its own seeded generator.
 */
#include "src/util/math_extend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <stdexcept>
#include <vector>

#include "src/util/vell_kit.h"

namespace {

// Large enough that one percent is 200 hits, so the tolerances below are wide compared with chance
// variation.
constexpr int kDraws = 20000;

class RandomHelpers : public ::testing::Test {
protected:
    // A fixed seed makes the counts repeatable, whichever tests ran before.
    void SetUp() override { engine::Random::Shared().Seed(1234); }
};

// Returns how many of the draws won. For a percent from 0 to 99 about (percent + 1) / 100 of them
// should.
int CountPercent(int percent) {
    int hits = 0;
    for (int i = 0; i < kDraws; ++i) {
        hits += MathExtend::Percent(percent) ? 1 : 0;
    }
    return hits;
}

TEST_F(RandomHelpers, PercentCountsDrawsFromZeroToNinetyNine) {
    EXPECT_EQ(CountPercent(-1), 0);
    // Zero still wins for the draw 0: about one in a hundred.
    EXPECT_NEAR(CountPercent(0), kDraws / 100, kDraws / 200);
    // The draws 0 to 49 win, which is 50 of 100: about 10000 hits, with 1000 allowed either way.
    EXPECT_NEAR(CountPercent(49), kDraws / 2, kDraws / 20);
    // No draw exceeds 99, so this is already certain and the count is exact.
    EXPECT_EQ(CountPercent(99), kDraws);
    EXPECT_EQ(CountPercent(100), kDraws);
}

TEST_F(RandomHelpers, GetRandomValueReachesEveryElementAndNoOther) {
    const std::vector<int> values{10, 20, 30, 40};
    std::set<int> seen;
    // With four elements, the chance that 1000 draws miss one of them is negligible.
    for (int i = 0; i < 1000; ++i) {
        seen.insert(MathExtend::GetRandomValue(values));
    }
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40}));

    const std::array<const char*, 1> single{"only"};
    EXPECT_STREQ(MathExtend::GetRandomValue(single), "only");
    EXPECT_THROW(MathExtend::GetRandomValue(std::vector<int>{}), std::out_of_range);
}

TEST_F(RandomHelpers, ShuffleKeepsTheElementsAndCanMoveEachAnywhere) {
    std::vector<int> list(6);
    std::iota(list.begin(), list.end(), 0);
    std::set<std::vector<int>> orders;
    std::array<std::set<int>, 6> placesOfFirst{};
    for (int round = 0; round < 2000; ++round) {
        std::vector<int> copy = list;
        // The shuffle works in place and returns the same vector, which comparing the addresses
        // proves.
        EXPECT_EQ(&VellKit::Shuffle(copy), &copy);
        std::vector<int> sorted = copy;
        std::sort(sorted.begin(), sorted.end());
        // Sorting the shuffled copy must give the start list again, so no element was lost or
        // doubled.
        ASSERT_EQ(sorted, list);
        orders.insert(copy);
        // Records where element 0 landed. All six places must turn up over the rounds.
        placesOfFirst[0].insert(static_cast<int>(std::find(copy.begin(), copy.end(), 0) - copy.begin()));
    }
    EXPECT_GT(orders.size(), 100u);
    EXPECT_EQ(placesOfFirst[0].size(), 6u);

    std::vector<int> empty;
    EXPECT_TRUE(VellKit::Shuffle(empty).empty());
}

TEST(QuickSort, SortsTheInclusiveRangeOnly) {
    struct Case {
        std::vector<int> input;
        int left, right;
        std::vector<int> expected;
    };
    // Both bounds are inclusive. In the second case only indexes 1 to 4 are sorted, so the 9 and
    // the 0 at the ends stay put. An empty list is passed as 0 and -1, a range with nothing in it,
    // and must not throw.
    const Case cases[] = {
        {{5, 3, 8, 1, 3}, 0, 4, {1, 3, 3, 5, 8}},
        {{9, 5, 3, 8, 1, 0}, 1, 4, {9, 1, 3, 5, 8, 0}},
        {{4, 3, 2, 1}, 2, 2, {4, 3, 2, 1}},
        {{2, 2, 2, 1, 1}, 0, 4, {1, 1, 2, 2, 2}},
        {{-3, 7, -8, 0}, 0, 3, {-8, -3, 0, 7}},
        {{1, 2, 3, 4}, 0, 3, {1, 2, 3, 4}},
        {{}, 0, -1, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> nums = c.input;
        MathExtend::QuickSort(nums, c.left, c.right);
        EXPECT_EQ(nums, c.expected);
    }
}

TEST(QuickSort, MatchesStandardSortOnRandomAndOrderedInput) {
    engine::Random random(7);
    std::vector<int> nums(2000);
    for (int& n : nums) {
        // At most 101 different values fill 2000 places, so the sort meets many duplicates.
        n = random.Range(-50, 50);
    }
    std::vector<int> expected = nums;
    std::sort(expected.begin(), expected.end());
    MathExtend::QuickSort(nums, 0, static_cast<int>(nums.size()) - 1);
    EXPECT_EQ(nums, expected);

    std::vector<int> descending(500);
    // Counting up through the reverse iterators leaves 499 first and 0 last.
    std::iota(descending.rbegin(), descending.rend(), 0);
    MathExtend::QuickSort(descending, 0, static_cast<int>(descending.size()) - 1);
    EXPECT_TRUE(std::is_sorted(descending.begin(), descending.end()));
}

TEST(QuickSort, RefusesARangeOutsideTheList) {
    std::vector<int> nums{3, 1, 2};
    EXPECT_THROW(MathExtend::QuickSort(nums, 0, 3), std::out_of_range);
    EXPECT_THROW(MathExtend::QuickSort(nums, -1, 2), std::out_of_range);
    // The range is checked before anything moves, so a refused call leaves the list as it was.
    EXPECT_EQ(nums, (std::vector<int>{3, 1, 2}));
}

}  // namespace
