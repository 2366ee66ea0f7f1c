#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

class RoomController;

// One item of a room, hidden until owned. Saved under its object's name: 1 owned, 0 not.
class Furniture : public engine::Behaviour {
public:
    // The object's name, copied when the component is created.
    std::string name;
    bool isHave = false;
    int price = 0;
    // Destroyed when the item becomes owned (a placeholder, an old piece); may be absent.
    engine::Ref<engine::SceneObject> destroyIfHave;
    // The rival item of the same spot, destroyed when this one becomes owned; may be absent.
    engine::Ref<Furniture> connectFurniture;
    engine::Ref<RoomController> roomController;

    // The item's own consequences of being owned.
    void Unlock();

protected:
    void Awake() override;
};
