/*
 * Moves scene objects between an idle queue and the list of handed-out ones. A spawn takes the
 * front of poolQueue, making an object first if the queue is empty, places and activates it, then
 * writes its list slot and this pool into its PoolLabel. A despawn finds the entry through that
 * label, takes it off the list, tells the listener and queues the object again, inactive. Nothing
 * can be made until objectTemplate is set.
 */
#include "src/pools/object_pool.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/templates/instantiate.h"
#include "src/pools/pool_label.h"
#include "src/pools/pool_object_base.h"
#include "src/pools/res_manager.h"

namespace {

IPoolObjectBase* FindListener(const engine::SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (auto* listener = dynamic_cast<IPoolObjectBase*>(component.get())) {
            return listener;
        }
    }
    return nullptr;
}

}  // namespace

// Looked up on each occasion, so that a component added after the object was made is heard too; the
// label keeps the answer until the object's components change.
IPoolObjectBase* ObjectPool::Listener(PoolLabel& label) {
    const engine::SceneObject& object = label.Object();
    const std::uint32_t version = object.ComponentsVersion();
    // Without listenerKnown_, an object whose version equals the initial 0 would be taken as
    // already searched.
    if (!label.listenerKnown_ || label.listenerVersion_ != version) {
        label.listener_ = FindListener(object);
        label.listenerVersion_ = version;
        label.listenerKnown_ = true;
    }
    return label.listener_;
}

void ObjectPool::Awake() {
    AddPoolObjectNumberTo(initialQuantity);
}

void ObjectPool::Init(const Label& _label) {
    label = _label;
    objectTemplate = ResourcesLoad();
}

void ObjectPool::Init(const Label& _label, std::shared_ptr<const engine::Template> _objectTemplate) {
    label = _label;
    objectTemplate = std::move(_objectTemplate);
}

std::shared_ptr<const engine::Template> ObjectPool::ResourcesLoad() const {
    // A label without a path leaves the template empty, as a load that finds nothing does;
    // InstantiateNewObject then logs an error and makes nothing.
    return label.Path ? VellFramework::ResManager::VInstance()->Load<engine::Template>(*label.Path) : nullptr;
}

void ObjectPool::AddPoolObjectNumber(int quantity) {
    for (int i = 0; i < quantity; ++i) {
        InstantiateNewObject();
    }
}

void ObjectPool::AddPoolObjectNumberTo(int targetQuantity) {
    // Handed-out objects do not count here: with 3 queued and a target of 5, two are made. A
    // failure has to end the loop, since the queue would never reach the target.
    while (static_cast<int>(poolQueue.size()) < targetQuantity) {
        if (!InstantiateNewObject()) {
            return;
        }
    }
}

bool ObjectPool::InstantiateNewObject() {
    if (!objectTemplate) {
        engine::LogError("对象池的预制体对象为空");
        return false;
    }
    engine::SceneObject* made = engine::Instantiate(*objectTemplate, &GetTransform(), true);
    if (!made) {
        return false;  // the template could not be built; the error names it
    }
    made->GetTransform().SetPosition(engine::Vector3::Zero());
    made->GetTransform().SetRotation(engine::Quaternion::Identity());
    // Searched directly instead of through Listener, because the label that keeps the answer may
    // not exist yet. OnInstant runs before ResetObject deactivates the object.
    if (IPoolObjectBase* listener = FindListener(*made)) {
        listener->OnInstant();
    }
    PoolLabel* poolLabel = made->GetComponent<PoolLabel>();
    if (!poolLabel) {
        poolLabel = &made->AddComponent<PoolLabel>();
    }
    poolLabel->label = label;
    ResetObject(made->GetTransform());
    poolQueue.emplace_back(made);
    return true;
}

void ObjectPool::ResetObject(engine::Transform& tatget) {
    tatget.Object().SetActive(false);
    tatget.SetParent(&GetTransform(), true);
    tatget.SetRotation(engine::Quaternion::Identity());
    // A spawn sets position and rotation but not scale, so this line is what undoes a size the
    // object was given during its last use.
    tatget.SetLocalScale(engine::Vector3::One());
    tatget.SetPosition(engine::Vector3::Zero());
}

engine::Transform* ObjectPool::SpawnObject(const engine::Vector3& location,
                                           const engine::Quaternion& rotation, engine::Transform* parent) {
    // Objects handed out that were destroyed since (bills go with the level) have left the list: they no
    // longer count against the cap.
    if (static_cast<int>(poolQueue.size() + spawnPoolList.size()) >= maxQuantity) {
        engine::LogError("已经超过该池的最大对象数");
        return nullptr;
    }
    engine::Ref<engine::SceneObject> taken;
    while (!taken) {  // idle objects destroyed by other code drop out here
        // A new object goes into poolQueue like the others, so front() below has an entry on
        // either path.
        if (poolQueue.empty() && !InstantiateNewObject()) {
            return nullptr;
        }
        taken = std::move(poolQueue.front());
        poolQueue.pop_front();
    }
    engine::Transform& transform = taken->GetTransform();
    if (parent) {
        transform.SetParent(parent, false);
    }
    // Under a given parent, or for a UI rectangle, `location` is a local position; otherwise it is
    // a world position. The rotation goes through SetRotation in both cases.
    if (parent || transform.IsUiRectangle()) {
        transform.SetLocalPosition(location);
    } else {
        transform.SetPosition(location);
    }
    transform.SetRotation(rotation);
    PoolLabel* poolLabel = taken->GetComponent<PoolLabel>();
    if (!poolLabel) {  // other code destroyed it while the object was idle
        poolLabel = &taken->AddComponent<PoolLabel>();
        poolLabel->label = label;
    }
    IPoolObjectBase* listener = Listener(*poolLabel);
    if (listener) {
        listener->OnSpawnBefore();
    }
    taken->SetActive(true);
    if (listener) {
        listener->OnSpawnEnd();
    }
    // The object is listed only after the listener's two calls and its activation, so until here
    // ListedSlot gives kNoSlot for it and a DeSpawnObject on it does nothing.
    poolLabel->slot_ = spawnPoolList.PushBack(*taken);
    poolLabel->handedOutBy_ = this;
    return &transform;
}

bool ObjectPool::Unlist(PoolLabel& label) {
    // Label and list must agree: slots are reused, so the number alone could point to another
    // object's entry. ~PoolLabel calls this while the object is being torn down, hence no listener
    // is told.
    if (label.handedOutBy_.Get() != this || !spawnPoolList.Holds(label.slot_, label.Object())) {
        return false;
    }
    spawnPoolList.Erase(label.slot_);
    label.handedOutBy_.Reset();
    label.slot_ = HandedOutList::kNoSlot;
    return true;
}

HandedOutList::Slot ObjectPool::ListedSlot(const engine::SceneObject& target) const {
    if (const PoolLabel* poolLabel = target.GetComponent<PoolLabel>()) {
        const bool listed =
            poolLabel->handedOutBy_.Get() == this && spawnPoolList.Holds(poolLabel->slot_, target);
        return listed ? poolLabel->slot_ : HandedOutList::kNoSlot;
    }
    // Only an object without a label costs a walk of the list; the others are answered from their
    // label's slot.
    return spawnPoolList.Find(target);
}

engine::SceneObject* ObjectPool::TakeBack(HandedOutList::Slot slot) {
    engine::SceneObject* object = spawnPoolList.At(slot).Get();
    // The entry and the label's record go before OnDeSpawn runs, so a listener that despawns the
    // same object again finds it unlisted and it cannot be queued twice.
    spawnPoolList.Erase(slot);
    if (!object) {
        return nullptr;
    }
    PoolLabel* poolLabel = object->GetComponent<PoolLabel>();
    if (poolLabel && poolLabel->slot_ == slot && poolLabel->handedOutBy_.Get() == this) {
        poolLabel->handedOutBy_.Reset();
        poolLabel->slot_ = HandedOutList::kNoSlot;
    }
    if (IPoolObjectBase* listener = poolLabel ? Listener(*poolLabel) : FindListener(*object)) {
        listener->OnDeSpawn();
    }
    return object;
}

void ObjectPool::DeSpawnObject(engine::SceneObject& target) {
    const HandedOutList::Slot slot = ListedSlot(target);
    if (slot == HandedOutList::kNoSlot) {
        return;
    }
    TakeBack(slot);
    poolQueue.emplace_back(&target);
    ResetObject(target.GetTransform());
}

void ObjectPool::DeSpawnObjectAll() {
    // Takes the front anew each turn, because OnDeSpawn may change the list, and an erased slot's
    // next leads into the free chain. Entries whose object has gone are dropped without being
    // queued.
    while (!spawnPoolList.empty()) {
        if (engine::SceneObject* object = TakeBack(spawnPoolList.FrontSlot())) {
            poolQueue.emplace_back(object);
            ResetObject(object->GetTransform());
        }
    }
}

void ObjectPool::DestroyObject(engine::SceneObject& target) {
    const HandedOutList::Slot slot = ListedSlot(target);
    if (slot == HandedOutList::kNoSlot) {
        return;
    }
    // TakeBack tells the listener while the object still exists and clears the label, so
    // ~PoolLabel finds no pool to unlist from.
    TakeBack(slot);
    engine::Destroy(target);
}

void ObjectPool::DestroySelf(bool isDestroyUsing) {
    // When false, this loop neither destroys nor notifies the objects still handed out.
    if (isDestroyUsing) {
        while (!spawnPoolList.empty()) {
            if (engine::SceneObject* object = TakeBack(spawnPoolList.FrontSlot())) {
                engine::Destroy(*object);
            }
        }
    }
    if (label.Path) {
        VellFramework::ResManager::VInstance()->UnLoad(*label.Path);
    }
    engine::Destroy(Object());
}
