/*
 * Checks which preference store an app makes current, where it saves and what happens to it when
 * the app ends. Launch() starts apps one after another on the same temporary folder, so a later
 * app can find what an earlier one left. The tests write and read through the static Prefs calls,
 * which go to the store that is current at that moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/time/virtual_time_source.h"
#include "tests/support/app_fixture.h"

namespace {

namespace fs = std::filesystem;

// Saves on the way out, as owners of saved values do when the game closes.
class SavesWhenDestroyed : public engine::Behaviour {
protected:
    // Goes through the current store, so it reaches the file only if the app's store is still
    // current while its scene is taken down.
    void OnDestroy() override { engine::Prefs::SetInt("Level", 9); }
};

class AppPreferences : public ::testing::Test {
protected:
    engine::AppSettings Settings(engine::PreferenceStorage storage = engine::PreferenceStorage::File) const {
        engine::AppSettings settings;
        // The test does not make this folder; the app has to. StoreFile() names the same path and
        // must change with it.
        settings.platform.dataFolder = data_.Path() / "data";
        settings.preferences = storage;
        return settings;
    }
    std::unique_ptr<engine::App> Launch(engine::PreferenceStorage storage = engine::PreferenceStorage::File) {
        return std::make_unique<engine::App>(Settings(storage),
                                             std::make_unique<engine::VirtualTimeSource>());
    }
    fs::path StoreFile() const { return data_.Path() / "data" / "prefs.db"; }

private:
    test_support::TempFolder data_;
};

TEST_F(AppPreferences, FileStoreInTheDataFolderOutlivesTheAppAndItsScene) {
    engine::MemoryPreferenceStore outer;
    // In place before the app starts, so there is an earlier store to return to once the app is
    // gone.
    const engine::PreferenceStore::Scope outerScope(outer);
    {
        auto app = Launch();
        EXPECT_EQ(engine::PreferenceStore::Current(), &app->GetPreferences());
        ASSERT_TRUE(engine::Prefs::SetInt("MoneyNumber", 40));
        app->GetScene().CreateObject("Saver").AddComponent<SavesWhenDestroyed>();
        app->RunFrames(1);
        // Checked while the app still runs, so a file written only at exit would not do.
        EXPECT_TRUE(fs::is_regular_file(StoreFile()));
    }
    EXPECT_EQ(engine::PreferenceStore::Current(), &outer) << "the store before the app is current again";
    EXPECT_FALSE(outer.HasKey("MoneyNumber"));

    const auto next = Launch();
    EXPECT_EQ(engine::Prefs::GetInt("MoneyNumber", 0), 40);
    EXPECT_EQ(engine::Prefs::GetInt("Level", 1), 9) << "destroy handlers of the scene could still save";
}

TEST_F(AppPreferences, MemoryStorageLeavesNoFileAndForgetsAtExit) {
    {
        const auto app = Launch(engine::PreferenceStorage::Memory);
        ASSERT_TRUE(engine::Prefs::SetInt("Level", 5));
    }
    // The block above has ended the app, so this would also find a file written on its way out.
    EXPECT_FALSE(fs::exists(StoreFile()));
    const auto app = Launch(engine::PreferenceStorage::Memory);
    EXPECT_EQ(engine::Prefs::GetInt("Level", 1), 1);
}

TEST(AppPreferencesFolder, DataFolderThatCannotBeCreatedGivesMemoryPreferencesAndOneWarning) {
    const test_support::TempFolder root;
    // A plain file stands where a parent folder is needed, so the data folder below it cannot be
    // made.
    std::ofstream(root.Path() / "a-file") << "x";
    engine::AppSettings settings;
    settings.platform.dataFolder = root.Path() / "a-file" / "data";
    // Has to exist before the app, whose constructor gives the warning.
    const engine::LogCapture log;
    engine::App app(settings, std::make_unique<engine::VirtualTimeSource>());
    EXPECT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(&app.GetPreferences()), nullptr);
    EXPECT_TRUE(engine::Prefs::SetInt("Level", 2));
    EXPECT_EQ(engine::Prefs::GetInt("Level", 1), 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("preferences are kept in memory only"), std::string::npos);
}

}  // namespace
