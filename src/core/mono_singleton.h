#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "src/core/base_mono.h"
#include "src/core/type_name.h"

namespace VellFramework {

// Remembers how to forget every scene-component singleton type that has been used, so that a test
// fixture can start the next world of the same process from scratch.
class MonoSingletonRegistry {
public:
    static void Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
    static void ResetAll() {
        for (const auto& reset : Resets()) {
            reset();
        }
    }

private:
    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};

// A manager that is a component of the running scene, found or made on first use:
// `TimerManager::VInstance()`. Once destroyed it stays gone for the rest of the process.
template <class T>
class MonoSingleton : public BaseMono {
public:
    // False once a component of this type has been destroyed.
    static inline bool isAlive = true;

    // The component, found among the active objects or made on an object named like the class; null
    // without a scene or once the type's component has been destroyed.
    static T* VInstance() {
        if (instance || !isAlive) {
            return instance.Get();
        }
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) {
            return nullptr;
        }
        RegisterReset();
        instance = scene->FindComponent<T>();
        if (scene->FindComponents<T>().size() > 1) {
            engine::LogError("More than 1!");
            return instance.Get();
        }
        if (!instance) {
            const std::string name = SimpleTypeName<T>();
            engine::SceneObject* holder = scene->Find(name);
            if (!holder) {
                holder = &scene->CreateObject(name);
            }
            // The creation and enable handlers run here; one that reads VInstance finds the new
            // component through the search above.
            T& added = holder->AddComponent<T>();
            instance = &added;
            scene->MarkSurviveLoad(*holder);
        }
        return instance.Get();
    }

protected:
    MonoSingleton() = default;

    // Managers that override this call it too.
    void OnDestroy() override {
        isAlive = false;
        instance = nullptr;
    }

private:
    static void RegisterReset() {
        static const bool registered = [] {
            MonoSingletonRegistry::Add([] {
                instance = nullptr;
                isAlive = true;
            });
            return true;
        }();
        (void)registered;
    }

    static inline engine::Ref<T> instance;
};

}  // namespace VellFramework
