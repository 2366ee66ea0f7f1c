#pragma once

#include <string_view>

// Every key the game saves in the preference store, with the value read while it is absent. Booleans
// are stored as 1 and 0. Saved games from earlier builds read these exact strings: never rename one.

// Number of the level to play next, from 1; a saved value below 1 reads as 1.
inline constexpr std::string_view kLevelKey = "Level";
inline constexpr int kLevelDefault = 1;

// The money counter.
inline constexpr std::string_view kMoneyNumberKey = "MoneyNumber";
inline constexpr int kMoneyNumberDefault = 0;

// Room index of the game manager.
inline constexpr std::string_view kCurrentRoomNameKey = "currentRoomName";
inline constexpr int kCurrentRoomNameDefault = 1;

// Number of the room being furnished, 1 to 3; a saved value outside that reads as 1.
inline constexpr std::string_view kRoomNumberKey = "RoomNumber";
inline constexpr int kRoomNumberDefault = 1;

// 1 once the player has bought at the first buy door.
inline constexpr std::string_view kBuyDoorNumberKey = "BuyDoorNumber";
inline constexpr int kBuyDoorNumberDefault = 0;

// Sound effects on (1) or off (any other value).
inline constexpr std::string_view kSoundIsOnKey = "soundIsOn";
inline constexpr int kSoundIsOnDefault = 1;

// Vibration on (1) or off (any other value).
inline constexpr std::string_view kVibratorEnableKey = "VibratorEnable";
inline constexpr int kVibratorEnableDefault = 1;

// 1 once the analytics start-up has tagged the player as new.
inline constexpr std::string_view kFirstInitGAPrefKey = "FirstInitGAPrefKey";
inline constexpr int kFirstInitGAPrefDefault = 0;

// Each furniture item is saved under its object's name in the room template: 1 unlocked, 0 not. Item
// names share the key space with the keys above, so no item may be named like one of them.
inline constexpr int kItemUnlockedDefault = 0;

// A JSON data set kept in the store is saved under its path, as text.
inline constexpr std::string_view kJsonDataSetDefault = "";

// Names used as tags and settings; each constant equals its own name. Only Level, MoneyNumber,
// soundIsOn and currentRoomName are preference keys.
class TagIDs {
public:
    static constexpr std::string_view Null = "Null";
    static constexpr std::string_view Level = "Level";
    static constexpr std::string_view MoneyNumber = "MoneyNumber";
    static constexpr std::string_view CoinNumber = "CoinNumber";
    static constexpr std::string_view Success = "Success";
    static constexpr std::string_view Fail = "Fail";
    static constexpr std::string_view CreatPannelPath = "CreatPannelPath";
    static constexpr std::string_view excelPath = "excelPath";
    static constexpr std::string_view jsonPath = "jsonPath";
    static constexpr std::string_view scriptPath = "scriptPath";
    static constexpr std::string_view soundIsOn = "soundIsOn";
    static constexpr std::string_view currentRoomName = "currentRoomName";
};
