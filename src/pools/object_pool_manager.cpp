/*
 * Routes each request to the pool that serves it, by path, by template, or by the label an object
 * carries. Spawning and prefilling look through objectPoolDic and make a pool when nothing
 * matches. Despawning and destroying never make one: they read the object's PoolLabel, find the
 * pool with an equal label and pass the object on. The list holds references, not ownership, so an
 * entry can outlive its pool and then yields null.
 */
#include "src/pools/object_pool_manager.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "src/pools/pool_label.h"
#include "src/timers/timer_extensions.h"

namespace VellFramework {

engine::Transform* ObjectPoolManager::Spawn(const TemplateRef& obj, const engine::Vector3& location,
                                            const engine::Quaternion& rotation, engine::Transform* parent,
                                            float delayDe) {
    ObjectPool* pool = GetObjectPoolFromGameObject(obj);
    return pool ? GetObjectFromObjectPool(*pool, location, rotation, parent, delayDe) : nullptr;
}

engine::Transform* ObjectPoolManager::Spawn(const TemplateRef& obj, const engine::Vector3& location,
                                            const engine::Quaternion& rotation, float delayDe) {
    // The explicit null parent selects the longer overload; without it the call would lack the
    // argument that tells the two apart.
    return Spawn(obj, location, rotation, nullptr, delayDe);
}

engine::Transform* ObjectPoolManager::Spawn(const std::string& path, const engine::Vector3& location,
                                            const engine::Quaternion& rotation, engine::Transform* parent,
                                            float delayDe) {
    ObjectPool* pool = GetObjectPoolFromPath(path);
    return pool ? GetObjectFromObjectPool(*pool, location, rotation, parent, delayDe) : nullptr;
}

engine::Transform* ObjectPoolManager::Spawn(const std::string& path, const engine::Vector3& location,
                                            const engine::Quaternion& rotation, float delayDe) {
    return Spawn(path, location, rotation, nullptr, delayDe);
}

// For "ui/bills/Bill.v2.prefab" the cut after the last slash gives "Bill.v2.prefab", and the cut
// at the last dot gives "Bill.v2". Taking the segment first keeps dots in folder names out of it:
// "a.b/c" gives "c".
std::string ObjectPoolManager::NameFromPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

// Gives null when the manager is in no scene. With a template the pool uses it as it is; without
// one the pool loads its template from _path. The entry's label and the pool's label are equal
// copies, which PoolOf relies on to match objects to entries.
ObjectPool* ObjectPoolManager::NewAObjectPool(const std::string& _path, const std::string& _name, int _id,
                                              TemplateRef _objectTemplate) {
    engine::Scene* scene = GetScene();
    if (!scene) {
        return nullptr;
    }
    engine::SceneObject& holder = scene->CreateObject(_path);
    ObjectPool& pool = holder.AddComponent<ObjectPool>();
    const Label label{_name, _path, _id};
    if (_objectTemplate) {
        pool.Init(label, std::move(_objectTemplate));
    } else {
        pool.Init(label);
    }
    holder.GetTransform().SetParent(&GetTransform(), true);
    objectPoolDic.emplace_back(label, engine::Ref<ObjectPool>(pool));
    return &pool;
}

const ObjectPoolManager::Entry* ObjectPoolManager::FindByPath(const std::string& path) const {
    for (const Entry& entry : objectPoolDic) {
        // A label without a path never equals a text, not even an empty one.
        if (entry.first.Path == path) {
            return &entry;
        }
    }
    return nullptr;
}

// On a miss _label is overwritten with a blank label, so nothing the caller had in it survives.
bool ObjectPoolManager::GetLabelFromPath(const std::string& path, Label& _label) const {
    const Entry* entry = FindByPath(path);
    _label = entry ? entry->first : Label{};
    return entry != nullptr;
}

// Not a plain lookup: a template that no pool uses yet gets a pool made for it here.
Label ObjectPoolManager::GetLabelFromObject(const TemplateRef& obj) {
    ObjectPool* pool = GetObjectPoolFromGameObject(obj);
    return pool ? pool->label : Label{};
}

engine::Transform* ObjectPoolManager::GetObjectFromObjectPool(ObjectPool& objectPool,
                                                              const engine::Vector3& location,
                                                              const engine::Quaternion& rotation,
                                                              engine::Transform* parent, float delayDe) {
    engine::Transform* spawned = objectPool.SpawnObject(location, rotation, parent);
    // Written as a negation so that a NaN delay also returns without a timer. A delay of 0 does
    // attach one.
    if (!(delayDe >= 0)) {
        return spawned;
    }
    // The callback holds a reference that turns empty once the object is destroyed, so a late
    // timer then does nothing. After a failed spawn it is empty from the start.
    const engine::Ref<engine::SceneObject> target = spawned ? &spawned->Object() : nullptr;
    // The timer belongs to the manager: it fires even if the object was taken back meanwhile.
    TimerExtensions::AttachTimer(*this, delayDe, [this, target] {
        if (target) {
            DeSpawn(*target);
        }
    });
    return spawned;
}

// A known path gives its listed pool, or null if that pool has been destroyed. An unknown path
// gets a new pool whose number is the current list size: 0 for the first, 3 when three are listed.
ObjectPool* ObjectPoolManager::GetObjectPoolFromPath(const std::string& path) {
    if (const Entry* entry = FindByPath(path)) {
        return entry->second.Get();
    }
    return NewAObjectPool(path, NameFromPath(path), static_cast<int>(objectPoolDic.size()));
}

ObjectPool* ObjectPoolManager::GetObjectPoolFromGameObject(const TemplateRef& obj) {
    for (const auto& [label, pool] : objectPoolDic) {
        // Templates are compared by identity, not content. A pool made from a path also matches if
        // it holds this same template.
        if (pool && obj && pool->objectTemplate == obj) {
            return pool.Get();
        }
    }
    // Pools made from a template all share this path, so name and number have to tell their labels
    // apart.
    return NewAObjectPool("FromScript", obj ? obj->root.name : std::string(),
                          static_cast<int>(objectPoolDic.size()), obj);
}

// Compares the whole label, number included, because a path alone can belong to several pools.
ObjectPool* ObjectPoolManager::PoolOf(const Label& label) const {
    for (const auto& [known, pool] : objectPoolDic) {
        if (known == label) {
            return pool.Get();
        }
    }
    return nullptr;
}

void ObjectPoolManager::ReportUnknown(const Label& label) const {
    engine::LogError("ObjectPool does have object=>" + label.ToString());
}

// Makes the pool when the path is new, so it can fill a pool ahead of the first spawn.
void ObjectPoolManager::AddPoolObjectNumber(const std::string& path, int quantity) {
    if (ObjectPool* pool = GetObjectPoolFromPath(path)) {
        pool->AddPoolObjectNumber(quantity);
    }
}

void ObjectPoolManager::AddPoolObjectNumberTo(const std::string& path, int targetQuantity) {
    if (ObjectPool* pool = GetObjectPoolFromPath(path)) {
        pool->AddPoolObjectNumberTo(targetQuantity);
    }
}

// Goes by the label written when the object was made, so it finds the pool for idle objects too.
// Whether the object is handed out is left to the pool's Unlist.
ObjectPool* ObjectPoolManager::PoolOfTarget(const engine::SceneObject& target) const {
    const PoolLabel* poolLabel = target.GetComponent<PoolLabel>();
    if (!poolLabel) {
        engine::LogError("The targetObject does have PoolLabel");
        return nullptr;
    }
    ObjectPool* pool = PoolOf(poolLabel->label);
    if (!pool) {
        ReportUnknown(poolLabel->label);
    }
    return pool;
}

void ObjectPoolManager::DeSpawn(engine::SceneObject& target) {
    if (ObjectPool* pool = PoolOfTarget(target)) {
        pool->DeSpawnObject(target);
    }
}

void ObjectPoolManager::DestroyObject(engine::SceneObject& target) {
    if (ObjectPool* pool = PoolOfTarget(target)) {
        pool->DestroyObject(target);
    }
}

void ObjectPoolManager::DeSpawnAll(const std::string& path) {
    Label label;
    // The result is not checked: an unknown path leaves a blank label, which equals no label made
    // here since those all have a path. The lookup below then fails and is reported.
    GetLabelFromPath(path, label);
    if (ObjectPool* pool = PoolOf(label)) {
        pool->DeSpawnObjectAll();
    } else {
        ReportUnknown(label);
    }
}

void ObjectPoolManager::DeSpawnAllPool() {
    // Goes by index because OnDeSpawn listeners run inside the loop; one that spawns from a new
    // path grows the vector, which could invalidate iterators.
    for (std::size_t i = 0; i < objectPoolDic.size(); ++i) {
        if (ObjectPool* pool = objectPoolDic[i].second.Get()) {
            pool->DeSpawnObjectAll();
        }
    }
}

void ObjectPoolManager::DestroyPool(const std::string& path, bool isDestroyUsing) {
    Label label;
    if (!GetLabelFromPath(path, label)) {
        return;
    }
    // The pool may be gone already; its entry is still removed below.
    if (ObjectPool* pool = PoolOf(label)) {
        pool->DestroySelf(isDestroyUsing);
    }
    // The comparison uses the local copy of the label, since erasing moves the entries.
    std::erase_if(objectPoolDic, [&](const auto& entry) { return entry.first == label; });
}

}  // namespace VellFramework
