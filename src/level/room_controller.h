#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "src/level/furniture_table.h"

// The room being furnished in a level: loads the saved room, hides the items not owned, unlocks the
// items bought, and saves or clears them at the end of a level.
class RoomController : public engine::Behaviour {
public:
    static constexpr int kRoomCount = 3;
    // The template of room `number`: "Room" followed by it.
    static std::string RoomTemplate(int number) { return "Room" + std::to_string(number); }

    FurnitureTable furnitures;
    // "Room" followed by roomNumber.
    std::string roomName;
    // The room shown, 1 to 3; a saved number outside that shows room 1, with a warning.
    int roomNumber = 1;
    // Way points of the finish walk into the room.
    std::vector<engine::Ref<engine::Transform>> playerPos;
    // Activated by the finish sequence.
    engine::Ref<engine::SceneObject> effect;
    // Seconds after an unlock before the next one is accepted.
    float unLockCooling = 0.5f;
    bool canUnLock = true;

    // Makes the named item owned, with its effects; false (nothing changed) when the name is not in the
    // table or the last unlock is still cooling.
    bool Unlock(const std::string& name);
    // Owned items of the table over its size; 0 for an empty table.
    float GetTheLockRateOfProgress() const;
    // Stores 1 under each item's name if owned, else 0.
    void Save() const;
    // Forgets every item of the table and moves the saved room number on (3 wraps to 1). The room on
    // show stays; the next level loads the new one.
    void ClearDate();

protected:
    void Awake() override;

private:
    void LoadRoom();
    void CollectFurniture();
    void SpawnBurst(const engine::Transform& item, bool wall);
};
