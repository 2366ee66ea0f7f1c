/*
 * Changes the money counter, the room index and the game-over state through the game manager and
 * checks what follows from each: bills on the character's stack, stored values and events. Bills
 * come and go over several frames, so the tests step the scene before they count. Stored values
 * are read back with a default that differs from the expected number, so a missing key can't pass
 * for a right one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "engine/prefs/prefs.h"
#include "src/core/event_manager.h"
#include "src/core/game_over.h"
#include "tests/level/level_fixture.h"

namespace level_test {
namespace {

using engine::Prefs;

// One change of the money counter and the bills it should add (+) or take off (-) the stack.
struct MoneyChange {
    const char* name;
    int start;
    // A callable, so that one row can set the counter directly and another can go through
    // CostMoney.
    std::function<void(VellFramework::GameManager&)> change;
    int counter;
    int bills;

    // GoogleTest finds this by its name and prints the row's name in place of its raw bytes.
    friend void PrintTo(const MoneyChange& c, std::ostream* os) { *os << c.name; }
};

class CounterChanges : public LevelFlow, public ::testing::WithParamInterface<MoneyChange> {};

// The size of the change is divided by 50 with the remainder dropped, and a result of zero becomes
// one bill. A gain of 120 gives 2 bills, a loss of 49 still takes 1.
TEST_P(CounterChanges, OneBillPerFiftyAndAtLeastOnePerChange) {
    const MoneyChange& c = GetParam();
    ShowFirstLevel();
    // Set after the level is shown, because showing a level puts the counter back to zero. The
    // starting sum brings bills of its own, so the stack must settle before it is counted.
    Game().coinNumber.SetValue(c.start);
    StepFrames(60);
    // Signed, because a loss makes the difference below negative and an unsigned one would wrap
    // round.
    const int before = static_cast<int>(Bills());

    c.change(Game());
    StepFrames(60);

    EXPECT_EQ(Game().coinNumber.Value(), c.counter);
    EXPECT_EQ(Prefs::GetInt("MoneyNumber", -1), c.counter);
    EXPECT_EQ(static_cast<int>(Bills()) - before, c.bills);
}

// A cost above what is held stops at zero: 20 - 30 leaves 0, so the real change is 20 and takes
// one bill. The names become part of the test names, so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    GameManager, CounterChanges,
    ::testing::Values(MoneyChange{"Gain10", 0, [](auto& g) { g.coinNumber.SetValue(10); }, 10, 1},
                      MoneyChange{"Gain120", 0, [](auto& g) { g.coinNumber.SetValue(120); }, 120, 2},
                      MoneyChange{"Gain1000", 0, [](auto& g) { g.coinNumber.SetValue(1000); }, 1000, 20},
                      MoneyChange{"Loss49", 200, [](auto& g) { g.coinNumber.SetValue(151); }, 151, -1},
                      MoneyChange{"Loss100", 200, [](auto& g) { g.coinNumber.SetValue(100); }, 100, -2},
                      MoneyChange{"CostMoreThanHeld", 20, [](auto& g) { g.CostMoney(30); }, 0, -1},
                      MoneyChange{"CostLessThanHeld", 50, [](auto& g) { g.CostMoney(30); }, 20, -1},
                      MoneyChange{"CostAllHeld", 30, [](auto& g) { g.CostMoney(30); }, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

class GameManagerFlow : public LevelFlow {};

TEST_F(GameManagerFlow, LargeGainPlaysOutOverSeveralFrames) {
    ShowFirstLevel();
    Game().coinNumber.SetValue(1000);
    // Twenty bills are due, but after five frames between one and five may have arrived.
    StepFrames(5);
    EXPECT_GE(Bills(), 1u);
    EXPECT_LE(Bills(), 5u);
    StepFrames(60);
    EXPECT_EQ(Bills(), 20u);
}

TEST_F(GameManagerFlow, CreationReadsSavedMoneyAndRoomIndex) {
    // Stored before the managers exist, because the game manager reads both values when it is
    // created.
    Prefs::SetInt("MoneyNumber", 300);
    Prefs::SetInt("currentRoomName", 2);
    MakeManagers();
    EXPECT_EQ(Game().coinNumber.Value(), 300);
    EXPECT_EQ(Game().currentRoomName, "Room2");

    // Without a level there is no stack; the change is still kept and saved.
    Game().coinNumber.SetValue(40);
    StepFrames(3);
    EXPECT_EQ(Game().coinNumber.Value(), 40);
    EXPECT_EQ(Prefs::GetInt("MoneyNumber", -1), 40);
}

// The index moves up by one but not past 1: a stored 1 stays 1, the largest int goes to 1, and the
// lowest int moves up by one.
TEST_F(GameManagerFlow, ChangeRoomKeepsTheIndexAtOne) {
    MakeManagers();
    Game().ChangeRoom();
    EXPECT_EQ(Prefs::GetInt("currentRoomName", -1), 1);
    Game().ChangeRoom();
    EXPECT_EQ(Prefs::GetInt("currentRoomName", -1), 1);
    // Saved numbers at the ends of the range move as the rule says, without wrapping round.
    for (const auto& [stored, next] : {std::pair{2147483647, 1}, std::pair{-2147483647 - 1, -2147483647}}) {
        Prefs::SetInt("currentRoomName", stored);
        Game().ChangeRoom();
        EXPECT_EQ(Prefs::GetInt("currentRoomName", 0), next) << stored;
    }
}

TEST_F(GameManagerFlow, GameOverTwiceSendsTwoEventsAndCompletesOnce) {
    // Every item of the table owned (Mat, the rival of Rug, is left out): finishing moves the room on.
    for (const char* owned : {"Lamp", "Rug", "Sofa", "Wall1"}) {
        Prefs::SetInt(owned, 1);
    }
    ShowFirstLevel();
    int events = 0;
    const auto registration = VellFramework::EventManager::VInstance()->Register<GameOver>(
        VellFramework::EventHandler<GameOver>([&events](const GameOver&) { ++events; }));
    // A level can only end while it is being played; without this, neither call would complete it.
    Levels().PlayStart();

    // The first call ends play and moves the room from 1 to 2. The second still sends its event
    // but finds play ended, so the room doesn't go on to 3.
    Game().GameOver(true);
    Game().GameOver(true);
    // The handler holds a reference to the local counter, so it is taken off before the test
    // returns.
    registration->UnRegister();

    EXPECT_EQ(events, 2);
    EXPECT_FALSE(Levels().Playing());
    EXPECT_EQ(Prefs::GetInt("RoomNumber", -1), 2);
    EXPECT_FALSE(Player().IsEnabled());
}

}  // namespace
}  // namespace level_test
