/*
 * Matches doors to unowned items when the level starts, then uses the time after play to load
 * pictures for the next one. Start serves the doors in the order the child search returns them,
 * destroys those left without an item and has ShortenTrack pull in the finish. Update waits until
 * play has been seen to begin and end, builds its list once and works it off one picture per call.
 * Both depend on the room found in Start and do no such work without it.
 */
#include "src/gameplay/buy_door_controller.h"

#include <vector>

#include "engine/assets/sprite.h"
#include "engine/math/random.h"
#include "engine/scene/scene.h"
#include "src/gameplay/buy_door.h"
#include "src/gameplay/destination.h"
#include "src/gameplay/level_parts.h"
#include "src/gameplay/money.h"
#include "src/gameplay/reduce_money.h"
#include "src/level/furniture.h"
#include "src/level/room_controller.h"
#include "src/pools/res_manager.h"

namespace {

// The comparison is strict, so the door that set maxZDoor stays active itself.
template <class T>
void DeactivateBeyond(float z) {
    for (T* prop : CurrentLevelParts<T>()) {
        if (prop->GetTransform().Position().z > z) {
            prop->Object().SetActive(false);
        }
    }
}

}  // namespace

void BuyDoorController::Start() {
    maxZDoor = kNoDoorZ;
    doo = nullptr;
    roomController = CurrentRoom();
    const std::vector<BuyDoor*> doors = GetComponentsInChildren<BuyDoor>();
    if (!roomController) {
        return;
    }
    std::size_t k = 0;
    // The room keeps its table cheapest first.
    for (const auto& [name, item] : roomController->furnitures.Entries()) {
        if (k == doors.size()) {
            break;
        }
        // Empty and owned entries use up no door, because k advances only when an item is handed
        // out.
        if (!item || item->isHave) {
            continue;
        }
        BuyDoor& door = *doors[k++];
        const bool green = engine::Random::Shared().Range(0, 2) == 1;
        door.Init(name, item->price, green ? BuyDoor::kGreen : BuyDoor::kYellow);
        if (door.GetTransform().Position().z > maxZDoor) {
            maxZDoor = door.GetTransform().Position().z;
            doo = &door.GetTransform();
        }
    }
    // When all doors have an item, the track keeps its full length.
    if (k < doors.size()) {
        ShortenTrack();
        // Spare doors are destroyed here because DeactivateBeyond reaches only those past
        // maxZDoor, and a spare may stand nearer.
        for (std::size_t spare = k; spare < doors.size(); ++spare) {
            engine::Destroy(doors[spare]->Object());
        }
    }
}

void BuyDoorController::Update() {
    const VellFramework::LevelManager* levels = VellFramework::LevelManager::VInstance();
    if (!levels || !roomController) {
        return;
    }
    // Not playing can mean before or after the level; _played tells the two apart.
    if (levels->Playing()) {
        _played = true;
        return;
    }
    if (!_played) {
        return;  // before the first touch
    }
    if (!_readAheadListed) {
        _readAheadListed = true;
        // The next level's doors take the cheapest first: those are read first.
        const auto entries = roomController->furnitures.Entries();
        // Walking backwards puts the cheapest item last, where pop_back takes it first: prices 10,
        // 20, 30 are stored as 30, 20, 10 and read as 10, 20, 30.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            if (entry->second && !entry->second->isHave) {
                _picturesAhead.push_back(BuyDoor::PictureOf(roomController->roomName, entry->first));
            }
        }
    }
    if (!_picturesAhead.empty()) {
        VellFramework::ResManager::VInstance()->Load<engine::Sprite>(_picturesAhead.back());
        _picturesAhead.pop_back();
    }
}

void BuyDoorController::ShortenTrack() const {
    const std::vector<Destination*> finishes = CurrentLevelParts<Destination>();
    if (!finishes.empty()) {
        engine::Transform& finish = finishes.front()->GetTransform();
        engine::Vector3 position = finish.Position();
        // With the farthest selling door at z 60, the finish moves to 66.
        position.z = maxZDoor + kFinishBeyondLastDoor;
        finish.SetPosition(position);
    }
    DeactivateBeyond<Money>(maxZDoor);
    DeactivateBeyond<BuyDoor>(maxZDoor);
    DeactivateBeyond<ReduceMoney>(maxZDoor);
}
