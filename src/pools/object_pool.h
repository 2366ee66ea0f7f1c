#pragma once

#include <deque>
#include <memory>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/templates/template.h"
#include "src/pools/handed_out_list.h"
#include "src/pools/label.h"

class IPoolObjectBase;
class PoolLabel;

// Keeps scene objects made from one template and hands them out again. Idle objects wait inactive
// under the pool's own object; handed-out ones belong to wherever the spawn put them but stay listed
// here until they are taken back or destroyed.
class ObjectPool : public engine::Behaviour {
public:
    Label label;
    std::shared_ptr<const engine::Template> objectTemplate;
    int initialQuantity = 0;
    int maxQuantity = 2000;
    std::deque<engine::Ref<engine::SceneObject>> poolQueue;
    // Handed-out objects in the order they were handed out; each knows its entry through its label, so
    // that spawn and despawn take the same time however many are out. An object whose label alone was
    // destroyed stays listed (and is found by a walk of the list), so that it is still taken back.
    HandedOutList spawnPoolList;

    // Takes the template loaded at the label's path.
    void Init(const Label& _label);
    void Init(const Label& _label, std::shared_ptr<const engine::Template> _objectTemplate);

    void AddPoolObjectNumber(int quantity);
    void AddPoolObjectNumberTo(int targetQuantity);

    // The handed-out object's transform, or null when the cap is reached or nothing can be made.
    engine::Transform* SpawnObject(const engine::Vector3& location, const engine::Quaternion& rotation,
                                   engine::Transform* parent = nullptr);
    void DeSpawnObject(engine::SceneObject& target);
    void DeSpawnObjectAll();
    void DestroyObject(engine::SceneObject& target);
    void DestroySelf(bool isDestroyUsing);

protected:
    void Awake() override;

private:
    friend class PoolLabel;

    std::shared_ptr<const engine::Template> ResourcesLoad() const;
    static IPoolObjectBase* Listener(PoolLabel& label);
    bool InstantiateNewObject();
    void ResetObject(engine::Transform& tatget);
    // Takes the label's object off the handed-out list; false when it was not there.
    bool Unlist(PoolLabel& label);
    // The slot listing `target`, or kNoSlot when this pool has not handed it out.
    HandedOutList::Slot ListedSlot(const engine::SceneObject& target) const;
    // Takes the object of a listed slot off the list and tells its listener; the object, or null when it
    // has gone since.
    engine::SceneObject* TakeBack(HandedOutList::Slot slot);
};
