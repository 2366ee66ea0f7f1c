/*
 * Drives FolderWatch by hand against a real temporary folder, one look at a time, with file
 * changes made in between. Look turns each result into short signed strings, so a test can compare
 * a whole look, including its order, with a literal list.
 */
#include "engine/assets/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/assets/asset_folder.h"

namespace {

using engine::FolderWatch;

// The changes of one look as "+file" (added or changed) and "-file" (removed).
std::vector<std::string> Look(FolderWatch& watch) {
    std::vector<std::string> seen;
    for (const FolderWatch::Change& change : watch.Look()) {
        // generic_string gives forward slashes on every platform, matching the expected literals.
        seen.push_back((change.removed ? "-" : "+") + change.file.generic_string());
    }
    return seen;
}

using Seen = std::vector<std::string>;

TEST(FolderWatch, ReportsEachSettledAdditionChangeAndRemovalOnce) {
    test_support::AssetFolder folder;
    folder.Write("templates/Level1.json", "{}");
    folder.Write("sprites/Door.png", "x");
    FolderWatch watch(folder.Root());
    EXPECT_EQ(Look(watch), Seen{}) << "what was there at the start is not a change";

    folder.Write("templates/Level1.json", "{ \"name\": 1 }");
    folder.Write("templates/Props/Money20.json", "{}");
    EXPECT_EQ(Look(watch), Seen{}) << "a file is reported once it has held still between two looks";
    EXPECT_EQ(Look(watch), (Seen{"+templates/Level1.json", "+templates/Props/Money20.json"}));
    EXPECT_EQ(Look(watch), Seen{});

    folder.Write("templates/Level1.json", "{ \"name\"");  // caught half-way through a save
    EXPECT_EQ(Look(watch), Seen{});
    // Changing the file again before it has settled restarts the wait, so the half-written version
    // is never reported and only one change comes out.
    folder.Write("templates/Level1.json", "{ \"name\": 22 }");
    EXPECT_EQ(Look(watch), Seen{});
    EXPECT_EQ(Look(watch), Seen{"+templates/Level1.json"});

    std::filesystem::remove(folder.Root() / "sprites/Door.png");
    // Removals wait for a second look too.
    EXPECT_EQ(Look(watch), Seen{});
    EXPECT_EQ(Look(watch), Seen{"-sprites/Door.png"});
    EXPECT_EQ(Look(watch), Seen{});
}

}  // namespace
