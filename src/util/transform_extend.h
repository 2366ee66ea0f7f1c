#pragma once

#include <concepts>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

// Shortcuts that replace some coordinates of a transform's position, world or local, keeping the rest.
class TransformExtend {
public:
    TransformExtend() = delete;

    static void SetPosX(engine::Transform& transform, float x, engine::Space space = engine::Space::World);
    static void SetPosY(engine::Transform& transform, float y, engine::Space space = engine::Space::World);
    static void SetPosZ(engine::Transform& transform, float z, engine::Space space = engine::Space::World);
    static void SetPosXY(engine::Transform& transform, float x, float y,
                         engine::Space space = engine::Space::World);
    static void SetPosXZ(engine::Transform& transform, float x, float z,
                         engine::Space space = engine::Space::World);
    static void SetPosYZ(engine::Transform& transform, float y, float z,
                         engine::Space space = engine::Space::World);

    // The T on the transform's object, added there first when it has none.
    template <std::derived_from<engine::Component> T>
    static T& GetComponentOrAdd(engine::Transform& self) {
        if (T* found = self.GetComponent<T>()) {
            return *found;
        }
        return self.Object().AddComponent<T>();
    }
};
