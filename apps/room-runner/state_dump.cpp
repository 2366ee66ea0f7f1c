/*
 * Gathers a snapshot of the running game into one JSON object, with a small helper for each larger
 * section. The current level is looked up once and handed to the money, character, room and door
 * helpers, while panels, pools and timers are read from their own singletons. A missing manager,
 * level or player gives null, zero or an empty container in its section rather than dropping the
 * key, so a reader finds the same top-level keys whatever has been built.
 */
#include "apps/room-runner/state_dump.h"

#include "engine/app/app.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tween_manager.h"
#include "src/data/pref_keys.h"
#include "src/gameplay/buy_door.h"
#include "src/gameplay/player_controller.h"
#include "src/level/furniture.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/room_controller.h"
#include "src/panel_manager/ui_manager.h"
#include "src/pools/object_pool.h"
#include "src/pools/object_pool_manager.h"
#include "src/timers/timer_manager.h"

namespace room_runner {
namespace {

using nlohmann::json;

json LevelState(VellFramework::LevelManager* levels) {
    if (!levels) {
        return nullptr;
    }
    const int number = levels->levelNumber();
    // The template path is worked out from the level number, not read from the level object, and
    // is null while there is no current level.
    return {{"number", number},
            {"template", levels->currentLevel ? json(VellFramework::LevelManager::GetLevelObjPath(number))
                                              : json(nullptr)},
            {"playing", levels->Playing()}};
}

const PlayerController* PlayerOf(const LevelBehaviour* level) {
    return level ? level->GetComponentInChildren<PlayerController>(true) : nullptr;
}

// A 0 here can also mean that the game manager or the player is missing; for the player, a null
// character section tells the two cases apart.
json MoneyState(const VellFramework::GameManager* game, const PlayerController* player) {
    return {{"counter", game ? game->coinNumber.Value() : 0},
            {"bills", player ? static_cast<int>(player->pileUpObjs.size()) : 0}};
}

// Where the character stands across the track.
json CharacterState(const PlayerController* player) {
    if (!player) {
        return nullptr;
    }
    // Both pairs of braces matter: nlohmann::json makes an object from a list of key and value
    // pairs, whereas a single pair would become the array ["x", value].
    return {{"x", player->GetTransform().LocalPosition().x}};
}

json RoomState(const LevelBehaviour* level, const engine::PreferenceStore* prefs) {
    const RoomController* room = level ? level->roomController.Get() : nullptr;
    json items = json::object();
    if (room) {
        for (const auto& [name, furniture] : room->furnitures.Entries()) {
            // A null furniture entry is still listed, as false, so every name the room knows
            // appears.
            items[name] = furniture && furniture->isHave;
        }
    }
    // The room on show; the saved number only when no level is built (it may be out of range, then room 1
    // is shown).
    const int number = room    ? room->roomNumber
                       : prefs ? prefs->GetInt(kRoomNumberKey, kRoomNumberDefault)
                               : 0;
    // Without a room the name is null, the progress 0 and the items empty, so the null name shows
    // that the number came from the preferences.
    return {{"number", number},
            {"name", room ? json(room->roomName) : json(nullptr)},
            {"progress", room ? room->GetTheLockRateOfProgress() : 0.0f},
            {"items", std::move(items)}};
}

// The doors of the level on show in track order: the item each sells and the price label it shows.
json DoorsState(const LevelBehaviour* level) {
    json doors = json::array();
    if (level) {
        for (const BuyDoor* door : level->GetComponentsInChildren<BuyDoor>(true)) {
            // An array keeps the order in which the doors were found and lets two doors sell the
            // same item; an object keyed by item would hold only one of them.
            doors.push_back({{"item", door->name},
                             {"price", door->price},
                             {"label", door->priceText ? json(door->priceText->text) : json(nullptr)},
                             {"active", door->Object().ActiveInHierarchy()}});
        }
    }
    return doors;
}

json PanelsState() {
    json panels = json::object();
    if (const VellFramework::UIManager* ui = VellFramework::UIManager::VInstance()) {
        for (const auto& [name, panel] : ui->panelsDic) {
            // A null panel is reported as not showing, so its name stays in the dump.
            panels[name] = {{"showing", panel && panel->isShowing()}};
        }
    }
    return panels;
}

json PoolsState() {
    json pools = json::object();
    if (const VellFramework::ObjectPoolManager* manager = VellFramework::ObjectPoolManager::VInstance()) {
        for (const auto& [label, pool] : manager->objectPoolDic) {
            // Unlike panels, a null pool is left out, as it has no queue or list to count.
            if (pool) {
                pools[label.Path.value_or("")] = {{"idle", pool->poolQueue.size()},
                                                  {"out", pool->spawnPoolList.size()}};
            }
        }
    }
    return pools;
}

json TimersState() {
    const VellFramework::TimerManager* timers = VellFramework::TimerManager::VInstance();
    return {{"running", timers ? timers->RunningCount() : 0},
            {"pending", timers ? timers->PendingCount() : 0}};
}

json PrefsState(const engine::PreferenceStore* prefs) {
    json stored = json::object();
    if (prefs) {
        for (const auto& [key, value] : prefs->Entries()) {
            // The visit hands over the value in the type it was stored with, so a number stays a
            // JSON number and text stays a string. Each type the store can hold must therefore
            // convert to json, or this does not compile.
            stored[key] = std::visit([](const auto& v) { return json(v); }, value);
        }
    }
    return stored;
}

}  // namespace

json DumpState(engine::App& app, const std::vector<std::string>& errors) {
    VellFramework::LevelManager* levels = VellFramework::LevelManager::VInstance();
    // The level may be null, for instance before the first one is built; the helpers that take it,
    // or the player found in it, check for that themselves.
    const LevelBehaviour* level = levels ? levels->currentLevel.Get() : nullptr;
    const engine::PreferenceStore* prefs = &app.GetPreferences();
    return {{"frame", app.GetClock().FrameCount()},
            {"gameTime", app.GetClock().Time()},
            {"screen",
             {{"width", app.GetPlatform().ScreenWidth()},
              {"height", app.GetPlatform().ScreenHeight()},
              {"drawScale", app.GetPlatform().DrawScale()}}},
            {"level", LevelState(levels)},
            {"money", MoneyState(VellFramework::GameManager::VInstance(), PlayerOf(level))},
            {"character", CharacterState(PlayerOf(level))},
            {"room", RoomState(level, prefs)},
            {"doors", DoorsState(level)},
            {"panels", PanelsState()},
            {"pools", PoolsState()},
            {"timers", TimersState()},
            {"tweens", app.GetTweens().ActiveCount()},
            {"objects", app.GetScene().ObjectCount()},
            {"prefs", PrefsState(prefs)},
            {"errors", errors}};
}

}  // namespace room_runner
