/*
 * Plays the same three levels in process twice, once with plenty of disk space and once with
 * little, and compares the results. PlayThreeLevels gathers the exit status, the printed level
 * lines and the logged problems into a Session; the roomy run supplies the expected values for the
 * other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/room-runner/game_session.h"
#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"
#include "src/core/mono_singleton.h"
#include "tests/support/app_fixture.h"
#include "tests/support/full_disk.h"

namespace {

namespace fs = std::filesystem;

struct Session {
    int status = -1;
    std::string levelLines;
    std::vector<std::string> problems;  // warnings and errors
};

// Three autoplayed levels in `data`, as `room-runner --headless --autoplay --data-dir` plays them.
Session PlayThreeLevels(const fs::path& data) {
    // Both plays happen in one process, so singletons left from the first have to go before the
    // second starts.
    VellFramework::MonoSingletonRegistry::ResetAll();
    room_runner::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 3;
    options.dataDir = data;
    Session session;
    // Set up before the game starts, so that problems during the start are collected too.
    engine::LogCapture log;
    testing::internal::CaptureStdout();
    if (auto game = room_runner::GameSession::Start(options, session.status)) {
        while (game->Step()) {
        }
        session.status = game->Finish();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    // Copies from each "level " to the end of its line, then goes on from that newline, so a line
    // is taken once even if the word occurs in it again.
    for (std::size_t at = 0; (at = out.find("level ", at)) != std::string::npos; at = out.find('\n', at)) {
        session.levelLines += out.substr(at, out.find('\n', at) - at + 1);
    }
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Warning || line.level == engine::LogLevel::Error) {
            session.problems.push_back(line.text);
        }
    }
    return session;
}

// A disk with 200 KB left when the game starts: the levels play exactly as on a roomy disk, with one
// warning, and the progress is saved once the store's log has room again.
TEST(SavedProgress, ANearlyFullDiskPlaysLikeARoomyOne) {
    const test_support::TempFolder folder;
    const Session roomy = PlayThreeLevels(folder.Path() / "roomy");
    ASSERT_EQ(roomy.status, 0);
    ASSERT_EQ(roomy.problems, std::vector<std::string>{});
    // Without this, two runs that printed no levels would count as equal.
    ASSERT_NE(roomy.levelLines.find("level 3: "), std::string::npos) << roomy.levelLines;

    const fs::path data = folder.Path() / "nearly-full";
    engine::PreferenceStore::Open(data)->SetInt("FirstInitGAPrefKey", 1);
    Session full;
    {
        const test_support::FullDisk disk(200 * 1000);
        full = PlayThreeLevels(data);
        // Shows that the limit was really reached; otherwise the comparison would prove nothing
        // about a full disk.
        EXPECT_GT(test_support::FullDisk::Refused(), 0) << "the disk filled up";
    }
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.levelLines, roomy.levelLines);
    ASSERT_EQ(full.problems.size(), 1u) << full.problems[1];
    EXPECT_NE(full.problems[0].find("cannot be written"), std::string::npos) << full.problems[0];
    // The disk has room again once the block above has ended. Three levels finished from level 1
    // give 4, while the default of 1 would mean that nothing was saved.
    EXPECT_EQ(engine::PreferenceStore::Open(data)->GetInt("Level", 1), 4) << "the progress was saved";
}

}  // namespace
