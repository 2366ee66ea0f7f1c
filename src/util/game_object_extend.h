#pragma once

#include <concepts>

#include "engine/scene/scene_object.h"

class GameObjectExtend {
public:
    GameObjectExtend() = delete;

    // The T on the object, added first when it has none.
    template <std::derived_from<engine::Component> T>
    static T& GetComponentOrAdd(engine::SceneObject& self) {
        if (T* found = self.GetComponent<T>()) {
            return *found;
        }
        return self.AddComponent<T>();
    }
};
