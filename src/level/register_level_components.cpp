/*
 * Binds the level flow's classes and their content-set members to names in the global component
 * registry.
 */
#include "src/level/register_level_components.h"

#include "engine/templates/component_registry.h"
#include "src/level/furniture.h"
#include "src/level/game_manager.h"
#include "src/level/level_behaviour.h"
#include "src/level/level_manager.h"
#include "src/level/room_controller.h"

void RegisterLevelComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    // currentRoomName is the key under which Awake looks up the room index, so a value from
    // content changes which preference is read.
    registry.Register<VellFramework::GameManager>("GameManager")
        .Field("currentRoomName", &VellFramework::GameManager::currentRoomName)
        .Field("moneyValue", &VellFramework::GameManager::moneyValue);
    registry.Register<VellFramework::LevelManager>("LevelManager")
        .Field("levelParent", &VellFramework::LevelManager::levelParent);
    // No fields: Init finds the room and resets the timer.
    registry.Register<LevelBehaviour>("LevelBehaviour");
    registry.Register<RoomController>("RoomController")
        .Field("playerPos", &RoomController::playerPos)
        .Field("effect", &RoomController::effect)
        .Field("unLockCooling", &RoomController::unLockCooling)
        .Field("canUnLock", &RoomController::canUnLock);
    // name, isHave and roomController are left out because Furniture::Awake and
    // RoomController::CollectFurniture set them at run time.
    registry.Register<Furniture>("Furniture")
        .Field("price", &Furniture::price)
        .Field("destroyIfHave", &Furniture::destroyIfHave)
        .Field("connectFurniture", &Furniture::connectFurniture);
}
