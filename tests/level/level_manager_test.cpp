/*
 * Runs the level manager through showing, preparing, completing and ending levels, and checks the
 * scene, the stored numbers and the log after each. Saved values and extra templates are put in
 * place before the managers or the level that read them. A level that is left goes away over two
 * frames, so tests step the scene before they count what hangs under the parent. The parameterised
 * suites cover saved numbers below one and the share of owned items that finishes a room.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sky_material.h"
#include "src/level/level_order.h"
#include "src/panel_manager/panel_faces.h"
#include "src/panel_manager/ui_manager.h"
#include "tests/level/level_fixture.h"

namespace level_test {
namespace {

using engine::Prefs;
using VellFramework::LevelManager;

class LevelManagerFlow : public LevelFlow {
protected:
    std::string ShownLevel() { return Levels().currentLevel ? Levels().currentLevel->Object().Name() : ""; }
};

TEST_F(LevelManagerFlow, FirstRunShowsLevelOneWithItsRoomAndSky) {
    // The sky takes the material named after the room, so the file must be there before the level
    // is shown.
    WriteContent("materials/Room1.json", R"({"color": [1, 0, 0, 1]})");
    ShowFirstLevel();
    EXPECT_EQ(Levels().levelNumber(), 1);
    EXPECT_EQ(ShownLevel(), "Level1");
    EXPECT_EQ(Levels().currentLevel->GetTransform().Parent()->Object().Name(), "Levels");
    EXPECT_EQ(Room().roomName, "Room1");
    ASSERT_NE(engine::SkyMaterial::Current(), nullptr);
    EXPECT_EQ(engine::SkyMaterial::Current()->material->name, "Room1");
    EXPECT_FALSE(Levels().Playing());

    // The type of this pointer tells GetPanel which panel is wanted; the call fills it in, and it
    // may only be used if the call succeeded.
    VellFramework::GameHud* hud = nullptr;
    ASSERT_TRUE(VellFramework::UIManager::VInstance()->GetPanel(hud));
    EXPECT_TRUE(hud->isShowing());
}

TEST_F(LevelManagerFlow, SavedNumberCyclesThroughThreeTemplates) {
    EXPECT_EQ(LevelManager::GetLevelObjPath(1), "Level1");
    EXPECT_EQ(LevelManager::GetLevelObjPath(3), "Level3");
    EXPECT_EQ(LevelManager::GetLevelObjPath(0), "Level0");
    MakeManagers();
    // The saved number keeps growing while the templates repeat after three: 4 shows Level1 again,
    // 6 shows Level3.
    const std::vector<std::string> expected{"Level1", "Level2", "Level3", "Level1", "Level2", "Level3"};
    for (int number = 1; number <= 6; ++number) {
        Levels().SetLevelNumber(number);
        Levels().ShowLevel(-1);
        StepFrames(1);
        EXPECT_EQ(ShownLevel(), expected[number - 1]) << "level " << number;
        // The previous level is switched off at once and gone two frames later: one level under the parent.
        if (number > 1) {
            // After one frame the old level is still the first child, only inactive, with the new
            // one behind it. The second frame removes it.
            EXPECT_FALSE(Levels().levelParent->GetChild(0)->Object().ActiveSelf());
        }
        StepFrames(1);
        EXPECT_EQ(Levels().levelParent->ChildCount(), 1u);
    }
}

TEST_F(LevelManagerFlow, APreparedLevelIsBuiltAheadAndShownOnlyForItsNumber) {
    ShowFirstLevel();
    {
        // The template is read a few frames after the ask, not when the level is shown.
        engine::LogCapture log;
        // There is no template for level 0, so the error in the log marks the very frame in which
        // the template is read: not one frame early, and then on the frame that is due.
        Levels().PrepareLevel(0);
        StepFrames(LevelManager::kPrepareAfterFrames - 1);
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Not find Level0"));
        StepFrames(1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not find Level0"));
    }
    // Taken before the level is prepared; an equal count afterwards shows that the built level has
    // not entered the scene.
    const std::size_t objects = static_cast<std::size_t>(Scene().ObjectCount());
    Levels().PrepareLevel(2);
    StepFrames(LevelManager::kPrepareAfterFrames);
    // Built, but not in the scene: nothing of it runs or is drawn before it is shown.
    EXPECT_EQ(static_cast<std::size_t>(Scene().ObjectCount()), objects);
    Levels().ShowLevel(2);
    StepFrames(2);  // the level left goes two frames later
    EXPECT_EQ(ShownLevel(), "Level2");
    EXPECT_EQ(Levels().levelParent->ChildCount(), 1u);

    // Another number than the one prepared: that one is let go, the level asked for built afresh.
    Levels().PrepareLevel(1);
    StepFrames(LevelManager::kPrepareAfterFrames);
    Levels().ShowLevel(3);
    StepFrames(2);
    EXPECT_EQ(ShownLevel(), "Level3");
    // One child means that neither the level left nor the prepared level 1 stayed under the
    // parent.
    EXPECT_EQ(Levels().levelParent->ChildCount(), 1u);
}

TEST_F(LevelManagerFlow, MissingTemplateIsLoggedAndLeavesNoLevel) {
    ShowFirstLevel();
    // Gives the counter something to lose, so the zero at the end shows that even a failed show
    // resets the money.
    Game().coinNumber.SetValue(70);
    engine::LogCapture log;
    // An explicit 0 is looked up as it stands, unlike a saved 0, which is played as level 1. The
    // old level leaves even though nothing can take its place.
    Levels().ShowLevel(0);
    StepFrames(2);  // the level left goes two frames later
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not find Level0"));
    EXPECT_FALSE(Levels().currentLevel);
    EXPECT_EQ(Levels().levelParent->ChildCount(), 0u);
    EXPECT_EQ(Game().coinNumber.Value(), 0);
}

class SavedLevelBelowOne : public LevelManagerFlow, public ::testing::WithParamInterface<int> {};

TEST_P(SavedLevelBelowOne, IsPlayedAsLevelOneWithAWarning) {
    Prefs::SetInt("Level", GetParam());
    // Capturing starts before the managers are made, so a warning given at any point of the start
    // is caught.
    engine::LogCapture log;
    ShowFirstLevel();
    EXPECT_EQ(Levels().levelNumber(), 1);
    EXPECT_EQ(ShownLevel(), "Level1");
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Not find"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Saved level number " + std::to_string(GetParam()) +
                                                            " is below 1; level 1 is played"));
}

// INT_MIN is the end of the range, where taking one off would overflow.
INSTANTIATE_TEST_SUITE_P(LevelManager, SavedLevelBelowOne, ::testing::Values(0, -1, INT_MIN));

TEST_F(LevelManagerFlow, LevelNumberBelowOneIsNeverSaved) {
    MakeManagers();
    std::vector<std::string> heard;
    // The listener is told the current number as soon as it is added. That call and the two
    // presses make three entries, each 1, because a request for 0 is raised to 1.
    Levels().OnLevelNumberAltered([&heard](const std::string& number) { heard.push_back(number); });
    // Developer key L on level 1, twice.
    for (int press = 0; press < 2; ++press) {
        Levels().SetLevelNumber(Levels().levelNumber() - 1);
    }
    EXPECT_EQ(Levels().levelNumber(), 1);
    EXPECT_EQ(Prefs::GetInt("Level", -1), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "1", "1"}));
}

TEST_F(LevelManagerFlow, LevelOrderLoadsByExplicitNumber) {
    // The level order looks under Level/ followed by the number. Only 2 is written, so 5 comes
    // back null with an error in the log.
    WriteContent("templates/Level/2.json", R"({"name": "Second"})");
    engine::LogCapture log;
    EXPECT_NE(LevelOrder().GetLevelAsset(2), nullptr);
    EXPECT_EQ(LevelOrder().GetLevelAsset(5), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not find Level/5"));
}

TEST_F(LevelManagerFlow, EveryShowStartsWithNoMoney) {
    ShowFirstLevel();
    Game().coinNumber.SetValue(150);
    StepFrames(10);
    // Shows the same level number again, which still replaces the level and its character.
    Levels().ShowLevel(-1);
    EXPECT_EQ(Game().coinNumber.Value(), 0);
    EXPECT_EQ(Prefs::GetInt("MoneyNumber", -1), 0);
    // Time enough for late bills to land, so an empty stack shows that none of the 150 is carried
    // over to the new character.
    StepFrames(10);
    EXPECT_EQ(Bills(), 0u);
}

TEST_F(LevelManagerFlow, LevelNumberIsSavedAndToldToListeners) {
    Prefs::SetInt("Level", 7);
    MakeManagers();
    std::vector<std::string> heard;
    Levels().OnLevelNumberAltered([&heard](const std::string& number) { heard.push_back(number); });
    Levels().PlayStart();

    // Returns the manager itself, so calls can be chained as LevelCompleted().ShowLevel(-1).
    // Completion stops play and moves the number from 7 to 8, even with no level on show.
    EXPECT_EQ(&Levels().LevelCompleted(), &Levels());
    EXPECT_FALSE(Levels().Playing());
    EXPECT_EQ(Prefs::GetInt("Level", -1), 8);
    EXPECT_EQ(heard, (std::vector<std::string>{"7", "8"}));
}

TEST_F(LevelManagerFlow, LevelEndsOnceAndOnlyWhilePlaying) {
    ShowFirstLevel();
    int actions = 0;
    const auto count = [&actions] { ++actions; };
    // Play has not started, so the call is ignored and its action doesn't run.
    Levels().currentLevel->LevelOver(true, count);
    EXPECT_EQ(actions, 0);

    Levels().PlayStart();
    // A loss ends the level and runs the action as well. The win that follows comes after play has
    // ended and is ignored, so the count stays at 1.
    Levels().currentLevel->LevelOver(false, count);
    Levels().currentLevel->LevelOver(true, count);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(Levels().Playing());
    // A lost level saves no room.
    EXPECT_FALSE(Prefs::HasKey("Lamp"));
}

TEST_F(LevelManagerFlow, PlayTimerRunsOnlyWhilePlaying) {
    ShowFirstLevel();
    EXPECT_EQ(Levels().currentLevel->playTimer, 0.0f);
    Levels().PlayStart();
    StepFrames(60);
    Levels().PlayStop();
    StepFrames(30);
    // Sixty frames make about one second. Had the 30 frames after PlayStop counted too, the timer
    // would stand near 1.5. The tolerance is a little over one frame.
    EXPECT_NEAR(Levels().currentLevel->playTimer, 1.0f, 0.02f);
}

// A room of five plain items, `owned` of them saved as owned before the level is shown.
struct RoomEnd {
    int owned;
    bool finished;

    friend void PrintTo(const RoomEnd& end, std::ostream* os) { *os << end.owned << " of 5 owned"; }
};

class RoomEnds : public LevelFlow, public ::testing::WithParamInterface<RoomEnd> {};

// The limit itself counts as finished: 3 of 5 is 0.6 and keeps room 2, 4 of 5 is 0.8 and moves on
// to room 3.
TEST_P(RoomEnds, EightyPercentFinishesTheRoom) {
    WriteContent("templates/Room2.json", R"({"name": "Room2", "children": [
        {"name": "A", "components": [{"type": "Furniture", "price": 1}]},
        {"name": "B", "components": [{"type": "Furniture", "price": 2}]},
        {"name": "C", "components": [{"type": "Furniture", "price": 3}]},
        {"name": "D", "components": [{"type": "Furniture", "price": 4}]},
        {"name": "E", "components": [{"type": "Furniture", "price": 5}]}]})");
    Prefs::SetInt("RoomNumber", 2);
    const std::vector<std::string> names{"A", "B", "C", "D", "E"};
    for (int i = 0; i < GetParam().owned; ++i) {
        // Stored before the level is shown, because the room reads ownership when it is built.
        Prefs::SetInt(names[i], 1);
    }
    ShowFirstLevel();
    Levels().PlayStart();
    Game().GameOver(true);

    EXPECT_EQ(Prefs::GetInt("RoomNumber", -1), GetParam().finished ? 3 : 2);
    // A finished room forgets its items; otherwise each is saved.
    EXPECT_EQ(Prefs::HasKey("E"), !GetParam().finished);
}

INSTANTIATE_TEST_SUITE_P(LevelManager, RoomEnds,
                         ::testing::Values(RoomEnd{3, false}, RoomEnd{4, true}, RoomEnd{5, true}));

}  // namespace
}  // namespace level_test
