#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"
#include "engine/templates/template.h"
#include "src/core/mono_singleton.h"
#include "src/pools/label.h"
#include "src/pools/object_pool.h"

namespace VellFramework {

// The one place through which gameplay spawns and despawns pooled objects: one pool per template,
// made on first use, each on an object of its own under the manager's object.
class ObjectPoolManager : public MonoSingleton<ObjectPoolManager> {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    using Entry = std::pair<Label, engine::Ref<ObjectPool>>;

    // Every pool made and not destroyed, in the order they were made.
    std::vector<Entry> objectPoolDic;

    // A negative `delayDe` means no automatic despawn; otherwise the object goes back after that long.
    engine::Transform* Spawn(const TemplateRef& obj, const engine::Vector3& location,
                             const engine::Quaternion& rotation, engine::Transform* parent,
                             float delayDe = -1);
    engine::Transform* Spawn(const TemplateRef& obj, const engine::Vector3& location,
                             const engine::Quaternion& rotation, float delayDe = -1);
    engine::Transform* Spawn(const std::string& path, const engine::Vector3& location,
                             const engine::Quaternion& rotation, engine::Transform* parent,
                             float delayDe = -1);
    engine::Transform* Spawn(const std::string& path, const engine::Vector3& location,
                             const engine::Quaternion& rotation, float delayDe = -1);

    Label GetLabelFromObject(const TemplateRef& obj);
    void AddPoolObjectNumber(const std::string& path, int quantity);
    void AddPoolObjectNumberTo(const std::string& path, int targetQuantity);
    void DeSpawn(engine::SceneObject& target);
    void DeSpawnAll(const std::string& path);
    void DeSpawnAllPool();
    void DestroyObject(engine::SceneObject& target);
    void DestroyPool(const std::string& path, bool isDestroyUsing);

    // The name a path's pool gets: the last segment without its extension.
    static std::string NameFromPath(const std::string& path);

private:
    ObjectPool* NewAObjectPool(const std::string& _path, const std::string& _name, int _id,
                               TemplateRef _objectTemplate = nullptr);
    bool GetLabelFromPath(const std::string& path, Label& _label) const;
    // The first pool, in order, whose label has this path.
    const Entry* FindByPath(const std::string& path) const;
    engine::Transform* GetObjectFromObjectPool(ObjectPool& objectPool, const engine::Vector3& location,
                                               const engine::Quaternion& rotation, engine::Transform* parent,
                                               float delayDe = -1);
    ObjectPool* GetObjectPoolFromPath(const std::string& path);
    ObjectPool* GetObjectPoolFromGameObject(const TemplateRef& obj);
    ObjectPool* PoolOf(const Label& label) const;
    // The pool a pooled object came from; logs and gives null for objects without a known pool.
    ObjectPool* PoolOfTarget(const engine::SceneObject& target) const;
    void ReportUnknown(const Label& label) const;
};

}  // namespace VellFramework
