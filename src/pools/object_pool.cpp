#include "src/pools/object_pool.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/templates/instantiate.h"
#include "src/pools/pool_label.h"
#include "src/pools/pool_object_base.h"
#include "src/pools/res_manager.h"

namespace {

// Spawns and despawns ask the label, which remembers the listener the pool found when it made the object.
IPoolObjectBase* Listener(const engine::SceneObject& object) {
    const PoolLabel* poolLabel = object.GetComponent<PoolLabel>();
    return poolLabel ? poolLabel->Listener() : nullptr;
}

void FindListener(engine::SceneObject& object, PoolLabel& poolLabel) {
    for (const auto& component : object.Components()) {
        if (auto* listener = dynamic_cast<IPoolObjectBase*>(component.get())) {
            poolLabel.SetListener(listener, component.get());
            return;
        }
    }
}

}  // namespace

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
    return label.Path ? VellFramework::ResManager::VInstance()->Load<engine::Template>(*label.Path) : nullptr;
}

void ObjectPool::AddPoolObjectNumber(int quantity) {
    for (int i = 0; i < quantity; ++i) {
        InstantiateNewObject();
    }
}

void ObjectPool::AddPoolObjectNumberTo(int targetQuantity) {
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
    PoolLabel* poolLabel = made->GetComponent<PoolLabel>();
    if (!poolLabel) {
        poolLabel = &made->AddComponent<PoolLabel>();
    }
    FindListener(*made, *poolLabel);
    if (IPoolObjectBase* listener = poolLabel->Listener()) {
        listener->OnInstant();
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
    tatget.SetLocalScale(engine::Vector3::One());
    tatget.SetPosition(engine::Vector3::Zero());
}

engine::Transform* ObjectPool::SpawnObject(const engine::Vector3& location,
                                           const engine::Quaternion& rotation, engine::Transform* parent) {
    // Objects handed out may be destroyed with their new parent (bills go with the level): they no
    // longer count against the cap, nor stay listed.
    std::erase_if(spawnPoolList, [](const engine::Ref<engine::SceneObject>& out) { return !out; });
    if (static_cast<int>(poolQueue.size() + spawnPoolList.size()) >= maxQuantity) {
        engine::LogError("已经超过该池的最大对象数");
        return nullptr;
    }
    engine::Ref<engine::SceneObject> taken;
    while (!taken) {  // idle objects destroyed by other code drop out here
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
    if (parent || transform.IsUiRectangle()) {
        transform.SetLocalPosition(location);
    } else {
        transform.SetPosition(location);
    }
    transform.SetRotation(rotation);
    IPoolObjectBase* listener = Listener(*taken);
    if (listener) {
        listener->OnSpawnBefore();
    }
    taken->SetActive(true);
    if (listener) {
        listener->OnSpawnEnd();
    }
    spawnPoolList.push_back(std::move(taken));
    return &transform;
}

engine::Ref<engine::SceneObject> ObjectPool::Unlist(const engine::SceneObject& target) {
    const auto it = std::find(spawnPoolList.begin(), spawnPoolList.end(), &target);
    if (it == spawnPoolList.end()) {
        return nullptr;
    }
    engine::Ref<engine::SceneObject> listed = std::move(*it);
    spawnPoolList.erase(it);
    return listed;
}

void ObjectPool::DeSpawnObject(engine::SceneObject& target) {
    engine::Ref<engine::SceneObject> listed = Unlist(target);
    if (!listed) {
        return;
    }
    if (IPoolObjectBase* listener = Listener(target)) {
        listener->OnDeSpawn();
    }
    poolQueue.push_back(std::move(listed));
    ResetObject(target.GetTransform());
}

void ObjectPool::DeSpawnObjectAll() {
    while (!spawnPoolList.empty()) {
        const engine::Ref<engine::SceneObject> first = spawnPoolList.front();
        if (first) {
            DeSpawnObject(*first);
        } else {
            spawnPoolList.erase(spawnPoolList.begin());  // destroyed meanwhile: only forget it
        }
    }
}

void ObjectPool::DestroyObject(engine::SceneObject& target) {
    if (!Unlist(target)) {
        return;
    }
    if (IPoolObjectBase* listener = Listener(target)) {
        listener->OnDeSpawn();
    }
    engine::Destroy(target);
}

void ObjectPool::DestroySelf(bool isDestroyUsing) {
    if (isDestroyUsing) {
        while (!spawnPoolList.empty()) {
            const engine::Ref<engine::SceneObject> first = spawnPoolList.front();
            if (first) {
                DestroyObject(*first);
            } else {
                spawnPoolList.erase(spawnPoolList.begin());
            }
        }
    }
    if (label.Path) {
        VellFramework::ResManager::VInstance()->UnLoad(*label.Path);
    }
    engine::Destroy(Object());
}
