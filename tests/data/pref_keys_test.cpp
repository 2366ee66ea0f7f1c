/*
 * Pins the names and defaults of the stored preferences, and the tag constants, to literal strings
 * and numbers. The first test reads each key through engine::Prefs while nothing is stored; the
 * second only compares constants with each other and with their spelling.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/prefs/prefs.h"
#include "src/data/pref_keys.h"
#include "tests/support/app_fixture.h"

namespace {

// Saved games depend on these exact strings and first launches on these defaults.
class PrefKeyTable : public test_support::AppFixture {};

TEST_F(PrefKeyTable, EveryKeyReadsItsDefaultFromAnEmptyStore) {
    // The literals on the right repeat what the constants on the left should hold, so editing a
    // constant fails here instead of silently moving to another entry. For Sofa the key is a
    // literal on both sides: only the default for unlocked items is under test.
    const struct {
        std::string_view key;
        int defaultValue;
        std::string_view savedAs;
        int expectedDefault;
    } table[] = {
        {kLevelKey, kLevelDefault, "Level", 1},
        {kMoneyNumberKey, kMoneyNumberDefault, "MoneyNumber", 0},
        {kCurrentRoomNameKey, kCurrentRoomNameDefault, "currentRoomName", 1},
        {kRoomNumberKey, kRoomNumberDefault, "RoomNumber", 1},
        {kBuyDoorNumberKey, kBuyDoorNumberDefault, "BuyDoorNumber", 0},
        {kSoundIsOnKey, kSoundIsOnDefault, "soundIsOn", 1},
        {kVibratorEnableKey, kVibratorEnableDefault, "VibratorEnable", 1},
        {kFirstInitGAPrefKey, kFirstInitGAPrefDefault, "FirstInitGAPrefKey", 0},
        {"Sofa", kItemUnlockedDefault, "Sofa", 0},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.key, row.savedAs);
        // GetInt hands back the default it was given when the key is absent, so a value already
        // stored under the key would show up here as well.
        EXPECT_EQ(engine::Prefs::GetInt(row.key, row.defaultValue), row.expectedDefault) << row.savedAs;
    }
    EXPECT_EQ(engine::Prefs::GetString("Data/Levels.json", kJsonDataSetDefault), "");
}

TEST(TagIDs, EachConstantIsItsOwnNameAndSharesTheKeysItNames) {
    const std::pair<std::string_view, std::string_view> tags[] = {
        {TagIDs::Null, "Null"},
        {TagIDs::Level, "Level"},
        {TagIDs::MoneyNumber, "MoneyNumber"},
        {TagIDs::CoinNumber, "CoinNumber"},
        {TagIDs::Success, "Success"},
        {TagIDs::Fail, "Fail"},
        {TagIDs::CreatPannelPath, "CreatPannelPath"},
        {TagIDs::excelPath, "excelPath"},
        {TagIDs::jsonPath, "jsonPath"},
        {TagIDs::scriptPath, "scriptPath"},
        {TagIDs::soundIsOn, "soundIsOn"},
        {TagIDs::currentRoomName, "currentRoomName"},
    };
    for (const auto& [tag, name] : tags) {
        EXPECT_EQ(tag, name);
    }
    // These names are reachable through two constants each. Were one of a pair respelled, code
    // using it would read and write a different entry from code using the other.
    EXPECT_EQ(TagIDs::Level, kLevelKey);
    EXPECT_EQ(TagIDs::MoneyNumber, kMoneyNumberKey);
    EXPECT_EQ(TagIDs::soundIsOn, kSoundIsOnKey);
    EXPECT_EQ(TagIDs::currentRoomName, kCurrentRoomNameKey);
}

}  // namespace
