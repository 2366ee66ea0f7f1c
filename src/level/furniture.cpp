/*
 * Clears an item's spot once it is owned.
 */
#include "src/level/furniture.h"

#include "engine/scene/scene.h"
#include "src/level/room_controller.h"

void Furniture::Awake() {
    name = Object().Name();
}

void Furniture::Unlock() {
    if (destroyIfHave) {
        engine::Destroy(*destroyIfHave);
    }
    if (connectFurniture) {
        if (roomController) {
            // Off the table, the rival no longer counts in the progress rate or in Save.
            roomController->furnitures.Remove(connectFurniture->name);
        }
        engine::Destroy(connectFurniture->Object());
    }
}
