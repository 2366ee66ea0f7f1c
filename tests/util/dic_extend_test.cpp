/*
 * Checks which values count as empty when a whole map is tested: null pointers, empty optionals
 * and empty text do, while numbers, booleans and lists do not. One value that is not empty makes
 * the answer false, and a map without entries gives true.
 */
#include "src/util/dic_extend.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

TEST(DicExtend, AllValuesNullWhenEveryValueIsNullOrEmptyText) {
    EXPECT_TRUE(DicExtend::IsAllValueIsNull(std::map<int, std::string>{}));
    EXPECT_TRUE(DicExtend::IsAllValueIsNull(std::map<int, std::string>{{1, ""}, {2, ""}}));
    // A single space is text, so the second entry alone turns the answer to false.
    EXPECT_FALSE(DicExtend::IsAllValueIsNull(std::map<int, std::string>{{1, ""}, {2, " "}}));

    // A null value and an empty text side by side.
    EXPECT_TRUE(DicExtend::IsAllValueIsNull(
        std::map<std::string, std::optional<std::string>>{{"a", std::nullopt}, {"b", ""}}));
    EXPECT_FALSE(DicExtend::IsAllValueIsNull(
        std::unordered_map<std::string, std::optional<std::string>>{{"a", std::nullopt}, {"b", "x"}}));
    EXPECT_TRUE(DicExtend::IsAllValueIsNull(std::map<int, const char*>{{1, nullptr}, {2, ""}}));
    EXPECT_TRUE(DicExtend::IsAllValueIsNull(std::map<int, std::shared_ptr<int>>{{1, nullptr}}));
    // The pointer itself is tested, not the 0 it points to.
    EXPECT_FALSE(
        DicExtend::IsAllValueIsNull(std::map<int, std::shared_ptr<int>>{{1, std::make_shared<int>(0)}}));
}

TEST(DicExtend, NumbersBooleansAndListsAreNeverEmpty) {
    EXPECT_FALSE(DicExtend::IsAllValueIsNull(std::map<int, int>{{1, 0}}));
    EXPECT_FALSE(DicExtend::IsAllValueIsNull(std::map<int, bool>{{1, false}}));
    // An empty list differs from an empty text: it still counts as a value.
    EXPECT_FALSE(DicExtend::IsAllValueIsNull(std::map<int, std::vector<int>>{{1, {}}}));
    // Key 1 holds nothing, but the 0 under key 2 is a number and decides the result.
    EXPECT_FALSE(DicExtend::IsAllValueIsNull(std::map<int, std::optional<int>>{{1, std::nullopt}, {2, 0}}));
}

}  // namespace
