/*
 * Builds the saved room under this object, then keeps a table of its furniture from which items
 * are unlocked, counted and saved. Awake settles the room number, loads that room's template and
 * fills the table, reading each item's ownership from the preference store. From then on Unlock,
 * the progress rate, Save and ClearDate all work on the table rather than on the scene. Ownership
 * lives in each item's isHave flag, which Save writes back under the item's object name.
 */
#include "src/level/room_controller.h"

#include <algorithm>
#include <memory>

#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/prefs/prefs.h"
#include "engine/templates/instantiate.h"
#include "engine/tween/tween.h"
#include "src/data/pref_keys.h"
#include "src/level/furniture.h"
#include "src/level/level_manager.h"
#include "src/pools/object_pool_manager.h"
#include "src/pools/res_manager.h"
#include "src/timers/timer_extensions.h"

namespace {

constexpr float kGrowSeconds = 0.5f;
constexpr float kBurstSeconds = 5.0f;
constexpr float kItemBurstScale = 5.0f;
// A wall's burst is wider and stands behind it.
constexpr float kWallBurstScale = 20.0f;
const engine::Vector3 kWallBurstPosition{0, -6, -14};

// Walls snap into place and get a larger burst further back.
bool IsWall(const Furniture& item) {
    // The match is case-sensitive and works anywhere in the name, so the object's name in the
    // template decides how it appears.
    return item.Object().Name().find("Wall") != std::string::npos;
}

}  // namespace

void RoomController::Awake() {
    roomNumber = engine::Prefs::GetInt(kRoomNumberKey, kRoomNumberDefault);
    // With three rooms, 0 and 4 both fall back to the default. Only the member is corrected here;
    // the stored number stays as it was until ClearDate writes the next one.
    if (roomNumber < 1 || roomNumber > kRoomCount) {
        auto* levels = VellFramework::LevelManager::VInstance();
        // Without a level manager there is nowhere to remember the warning, so it is logged each
        // time.
        if (!levels || !levels->roomNumberWarned) {
            engine::LogWarning("Saved room number " + std::to_string(roomNumber) + " is outside 1-" +
                               std::to_string(kRoomCount) + "; room " + std::to_string(kRoomNumberDefault) +
                               " is shown");
        }
        if (levels) {
            levels->roomNumberWarned = true;
        }
        roomNumber = kRoomNumberDefault;
    }
    roomName = RoomTemplate(roomNumber);
    // The room has to be built before CollectFurniture, which finds the items by searching this
    // object's children.
    LoadRoom();
    CollectFurniture();
}

void RoomController::LoadRoom() {
    const std::shared_ptr<const engine::Template> room =
        VellFramework::ResManager::VInstance()->Load<engine::Template>(roomName);
    if (room) {
        engine::Instantiate(*room, &GetTransform(), true);
    }
}

void RoomController::CollectFurniture() {
    std::vector<Furniture*> items = GetComponentsInChildren<Furniture>();
    // Items enter the table from cheapest to dearest, and the stable sort keeps equally priced
    // ones in the order they were found. This order also decides which of two rivals is handled
    // first.
    std::stable_sort(items.begin(), items.end(),
                     [](const Furniture* a, const Furniture* b) { return a->price < b->price; });
    for (Furniture* item : items) {
        // The rival of an item owned earlier in this pass is already on its way out.
        if (item->Object().IsDestroyPending()) {
            continue;
        }
        item->roomController = this;
        item->isHave = engine::Prefs::GetInt(item->Object().Name(), kItemUnlockedDefault) == 1;
        const Furniture* rival = item->connectFurniture.Get();
        // An item not owned is left out once its rival is marked owned, so it can neither be
        // unlocked by name nor count in the progress rate.
        if (item->isHave || !rival || !rival->isHave) {
            furnitures.Add(item->Object().Name(), *item);
        }
        if (item->isHave) {
            item->Unlock();
        } else {
            // Scale 0 hides the item without deactivating it; Unlock later brings it to full size
            // from here.
            item->GetTransform().SetLocalScale(engine::Vector3{0, 0, 0});
        }
    }
}

bool RoomController::Unlock(const std::string& name) {
    // While cooling, the name is not even looked up. An unknown name returns before canUnLock is
    // cleared, so a failed request starts no cooling.
    Furniture* item = canUnLock ? furnitures.Find(name) : nullptr;
    if (!item) {
        return false;
    }
    canUnLock = false;
    item->isHave = true;
    engine::Transform& itemTransform = item->GetTransform();
    const bool wall = IsWall(*item);
    if (wall) {
        itemTransform.SetLocalScale(engine::Vector3{1, 1, 1});
    } else {
        // OutBack overshoots full size briefly before settling at 1.
        engine::tween::ScaleTo(itemTransform, 1.0f, kGrowSeconds).SetEase(engine::Ease::OutBack);
    }
    SpawnBurst(itemTransform, wall);
    // With a cooling time of 0.5, a second request 0.3 seconds after this one is refused.
    VellFramework::TimerExtensions::AttachTimer(*this, unLockCooling, [this] { canUnLock = true; });
    item->Unlock();
    return true;
}

// The burst is placed as a child of the item at its full size would be, but hangs from the item's parent:
// an item growing from scale 0 would otherwise throw every particle at size 0.
void RoomController::SpawnBurst(const engine::Transform& item, bool wall) {
    const engine::Vector3 onItem = wall ? kWallBurstPosition : engine::Vector3::Zero();
    engine::Transform* parent = item.Parent();
    // The offset turns with the item but ignores its scale. An unrotated wall at local (2, 0, 5)
    // gets its burst at (2, -6, -9). Without a parent the same sum is done in world space.
    const engine::Vector3 position = parent ? item.LocalPosition() + item.LocalRotation() * onItem
                                            : item.Position() + item.Rotation() * onItem;
    engine::Transform* burst = VellFramework::ObjectPoolManager::VInstance()->Spawn(
        "MagicPillarBlastBlue", position, engine::Quaternion::Euler(-90, 0, 0), parent, kBurstSeconds);
    // When no burst could be spawned, the unlock still goes through.
    if (burst) {
        const float scale = wall ? kWallBurstScale : kItemBurstScale;
        burst->SetLocalScale(engine::Vector3{scale, scale, scale});
    }
}

float RoomController::GetTheLockRateOfProgress() const {
    const std::vector<FurnitureTable::Entry> entries = furnitures.Entries();
    // Avoids dividing zero by zero.
    if (entries.empty()) {
        return 0.0f;
    }
    const auto owned = std::count_if(entries.begin(), entries.end(), [](const FurnitureTable::Entry& entry) {
        // An entry whose item is gone still counts in the table's size but not as owned: three
        // owned out of four entries give 0.75.
        return entry.second && entry.second->isHave;
    });
    return static_cast<float>(owned) / static_cast<float>(entries.size());
}

void RoomController::Save() const {
    for (const auto& [name, item] : furnitures.Entries()) {
        // An entry whose item is gone is stored as 0.
        engine::Prefs::SetInt(name, item && item->isHave ? 1 : 0);
    }
}

void RoomController::ClearDate() {
    for (const auto& entry : furnitures.Entries()) {
        // With its key deleted, an item reads as kItemUnlockedDefault the next time furniture is
        // collected.
        engine::Prefs::DeleteKey(entry.first);
    }
    // From here roomNumber is the next room while roomName still names the loaded one. Each call
    // moves on one room, so two calls in a level would skip one.
    roomNumber = roomNumber + 1 > kRoomCount ? 1 : roomNumber + 1;
    engine::Prefs::SetInt(kRoomNumberKey, roomNumber);
}
