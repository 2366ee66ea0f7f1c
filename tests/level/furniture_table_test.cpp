/*
 * Checks the slot order of the furniture table: a name is accepted once, removal leaves the other
 * entries in place, and freed slots are reused before the table grows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/level/furniture.h"
#include "src/level/furniture_table.h"
#include "tests/support/app_fixture.h"

namespace {

class Table : public test_support::AppFixture {
protected:
    Furniture& Item(const std::string& name) { return Scene().CreateObject(name).AddComponent<Furniture>(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : table.Entries()) {
            names.push_back(entry.first);
        }
        return names;
    }

    FurnitureTable table;
};

TEST_F(Table, NewEntriesFillTheMostRecentlyEmptiedSlotsFirst) {
    for (const char* name : {"A", "B", "C"}) {
        ASSERT_TRUE(table.Add(name, Item(name)));
    }
    EXPECT_FALSE(table.Add("A", Item("A")));
    EXPECT_TRUE(table.Remove("B"));
    EXPECT_TRUE(table.Remove("A"));
    EXPECT_FALSE(table.Remove("A"));
    // B's slot was emptied first and A's last, so D takes A's slot, E takes B's, and F, with none
    // free, goes to the end: D, E, C, F.
    table.Add("D", Item("D"));
    table.Add("E", Item("E"));
    table.Add("F", Item("F"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"D", "E", "C", "F"}));
    EXPECT_EQ(table.Count(), 4u);
    EXPECT_EQ(table.Find("E")->Name(), "E");
    EXPECT_EQ(table.Find("B"), nullptr);
}

}  // namespace
