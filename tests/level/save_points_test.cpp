#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/sync_counting_vfs.h"
#include "src/feedback/audio_manager.h"
#include "src/feedback/vibrator_manager.h"
#include "tests/level/level_fixture.h"

namespace level_test {
namespace {

// The game's store is synced where a player would hate to lose progress to a power loss, never for a
// plain write, and never on the thread that runs the frames.
class SavePoints : public LevelFlow {
protected:
    // Disk syncs so far, once every sync asked for has run.
    std::uint64_t Synced() {
        dynamic_cast<engine::SqlitePreferenceStore&>(App().GetPreferences()).WaitUntilSynced();
        return engine::DiskSyncCount();
    }
};

TEST_F(SavePoints, ALevelLeftAndEachSettingSyncMoneyAndPurchasesDoNot) {
    ShowFirstLevel();
    const std::uint64_t onFrameThread = engine::DiskSyncCountOnThisThread();
    std::uint64_t before = Synced();
    Levels().PlayStart();
    for (int step = 1; step <= 40; ++step) {
        Game().coinNumber.SetValue(step * 10);
        StepFrames(1);
    }
    ASSERT_TRUE(Room().Unlock("Lamp"));
    Game().GameOver(true);  // the room is saved
    EXPECT_EQ(Synced() - before, 0u) << "money, a purchase and the room saved at the finish";

    Levels().LevelCompleted().ShowLevel(-1);
    StepFrames(2);
    EXPECT_EQ(Synced() - before, 3u) << "the level won and left, once the next one is shown: the log merged "
                                        "into the file (both synced) and started afresh";

    auto& audio = Scene().CreateObject("Audio").AddComponent<VellFramework::AudioManager>();
    const std::function<void()> settings[] = {
        [&audio] { audio.SetSoundIsOn(false); },
        [] { VibratorManager::Switch(); },
    };
    for (const auto& change : settings) {
        before = Synced();
        change();
        EXPECT_EQ(Synced() - before, 3u) << "a setting changed";
    }
    EXPECT_EQ(engine::DiskSyncCountOnThisThread(), onFrameThread);
}

}  // namespace
}  // namespace level_test
