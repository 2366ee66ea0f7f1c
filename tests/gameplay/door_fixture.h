/*
 * Builds the scene shared by the door and finish tests on top of the gameplay fixture. Setup
 * registers the level components and writes the templates before it creates the room, then links
 * the room to the level and adds the camera follow. Tests make doors from the written template and
 * read ownership from the room's table.
 */
#pragma once

#include <string>

#include "engine/haptics/recording_haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera_follow.h"
#include "src/gameplay/buy_door.h"
#include "src/level/furniture.h"
#include "src/level/register_level_components.h"
#include "src/level/room_controller.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace gameplay_test {

// The gameplay scene plus a room whose table holds, cheapest first: Lamp 50, Rug 80, Sofa 200,
// Wall1 300; a door template, the emotion bubbles and a follow component on the main camera.
class DoorFixture : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        RegisterLevelComponents();
        // The items are listed out of price order, so a cheapest-first table cannot come from the
        // order of the children.
        WriteContent("templates/Room1.json", R"({ "name": "Room1", "children": [
            { "name": "Sofa", "components": [ { "type": "Furniture", "price": 200 } ] },
            { "name": "Wall1", "components": [ { "type": "Furniture", "price": 300 } ] },
            { "name": "Rug", "components": [ { "type": "Furniture", "price": 80 } ] },
            { "name": "Lamp", "components": [ { "type": "Furniture", "price": 50 } ] } ] })");
        WriteContent("templates/MagicPillarBlastBlue.json", R"({ "name": "MagicPillarBlastBlue" })");
        for (const char* bubble : {"Cool", "Cute", "Happy", "Kiss"}) {
            WriteContent(std::string("templates/") + bubble + ".json",
                         std::string(R"({ "name": ")") + bubble + R"(" })");
        }
        // The refs name the door's children, so renaming a child means changing its ref too.
        WriteContent("templates/Door.json", R"({ "name": "Door",
            "components": [
              { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 0.2] },
              { "type": "BuyDoor", "ui": { "ref": "Picture" }, "priceText": { "ref": "Price" },
                "yellowDoor": { "ref": "Yellow" }, "greenDoor": { "ref": "Green" } } ],
            "children": [
              { "name": "Picture", "components": [ { "type": "SpriteRenderer" } ] },
              { "name": "Price", "components": [ { "type": "TextMesh" } ] },
              { "name": "Yellow" }, { "name": "Green" } ] })");
        // Marks the first purchase as made, so that doors sell at once without the camera
        // sequence.
        engine::Prefs::SetInt(kBuyDoorNumberKey, 1);

        engine::SceneObject& roomHolder = Scene().CreateObject("Room", &level->GetTransform());
        roomHolder.GetTransform().SetPosition({0, 0, 60});
        room = &roomHolder.AddComponent<RoomController>();
        level->roomController = room;
        follow = &PlayerController::camera()->Object().AddComponent<engine::CameraFollow>();
    }

    // The door comes without an item; the test calls Init, or leaves that to a BuyDoorController.
    BuyDoor& MakeDoor(float z) {
        engine::SceneObject& made = Instantiate("Door");
        made.GetTransform().SetPosition({0, 0, z});
        return *made.GetComponent<BuyDoor>();
    }

    // The item must be in the room's table, as the result of Find is used without a check.
    bool Owned(const std::string& item) const { return room->furnitures.Find(item)->isHave; }

    engine::Ref<RoomController> room;
    engine::Ref<engine::CameraFollow> follow;
    engine::RecordingHaptics haptics;
    // Declared after the recorder it refers to, so it is built later and destroyed earlier.
    engine::HapticsDevice::Scope hapticsScope{haptics};
};

}  // namespace gameplay_test
