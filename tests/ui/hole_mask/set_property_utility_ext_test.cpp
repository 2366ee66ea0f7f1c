/*
 * Checks that the setters store a value and return true when it differs from the current one, and
 * return false otherwise.
 */
#include <gtest/gtest.h>

#include <memory>

#include "src/util/set_property_utility_ext.h"

namespace {

TEST(SetPropertyUtilityExt, StoresOnlyARealChange) {
    const auto first = std::make_shared<int>(1);
    const auto twin = std::make_shared<int>(1);
    std::shared_ptr<int> current;

    EXPECT_FALSE(SetPropertyUtilityExt::SetClass(current, std::shared_ptr<int>{}));
    EXPECT_TRUE(SetPropertyUtilityExt::SetClass(current, first));
    EXPECT_FALSE(SetPropertyUtilityExt::SetClass(current, first));
    // Both pointers hold the value 1, yet this counts as a change: shared pointers are compared by
    // identity, not by what they point to.
    EXPECT_TRUE(SetPropertyUtilityExt::SetClass(current, twin));
    EXPECT_EQ(current, twin);
    EXPECT_TRUE(SetPropertyUtilityExt::SetClass(current, std::shared_ptr<int>{}));
    EXPECT_EQ(current, nullptr);

    engine::Color colour{0.1f, 0.2f, 0.3f, 1};
    EXPECT_FALSE(SetPropertyUtilityExt::SetColor(colour, {0.1f, 0.2f, 0.3f, 1}));
    // A difference in alpha alone is enough to count as a change.
    EXPECT_TRUE(SetPropertyUtilityExt::SetColor(colour, {0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_EQ(colour.a, 0.5f);
}

}  // namespace
