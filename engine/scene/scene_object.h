#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;

// A node of the scene: a name, an active flag, a transform and components.
//
// Objects are made either in a scene (`Scene::CreateObject`), where they take part in the lifecycle at
// once, or detached (`SceneObject::CreateDetached`), where nothing runs until the object is handed to a
// scene (`Scene::AddRoot` or `Transform::SetParent` under a scene object). Templates are built detached
// so that the whole tree is complete before the first creation handler runs.
class SceneObject : public Trackable {
    struct Key {
        explicit Key() = default;
    };

public:
    // Only through `CreateDetached` or `Scene::CreateObject`.
    SceneObject(Key, std::string name, std::unique_ptr<Transform> transform);
    static std::unique_ptr<SceneObject> CreateDetached(std::string name);
    // With a transform of a derived kind, e.g. a UI rectangle.
    static std::unique_ptr<SceneObject> CreateDetached(std::string name,
                                                       std::unique_ptr<Transform> transform);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Names from the root down, separated by "/".
    std::string Path() const;

    Transform& GetTransform() const { return *transform_; }
    Scene* GetScene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }

    template <std::derived_from<Component> T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AttachComponent(std::move(component));
        return added;
    }
    Component& AttachComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Changes whenever a component is added or removed, so that a lookup over the components can be
    // kept until then.
    std::uint32_t ComponentsVersion() const { return componentsVersion_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (T* found = As<T>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found);
        return found;
    }

    // Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : transform_->children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* object = this; object;
             object = object->transform_->parent_ ? &object->transform_->parent_->Object() : nullptr) {
            if (includeInactive || object->activeInHierarchy_) {
                if (T* found = object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    // True while this object and its whole subtree are in the middle of being destroyed.
    bool IsTearingDown() const { return tearingDown_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    // A final class is matched by its exact type, much cheaper than a cast search.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }

    template <class T>
    void CollectComponents(std::vector<T*>& found) const {
        for (const auto& component : components_) {
            if (T* match = As<T>(component.get())) {
                found.push_back(match);
            }
        }
    }

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        CollectComponents(found);
        for (const auto& child : transform_->children_) {
            child->CollectInChildren(found, includeInactive);
        }
    }

    // Recomputes active-in-hierarchy from the parent and runs the resulting handlers down the subtree.
    void RefreshActive();
    void RefreshActive(bool parentActive);
    void MarkActivity(bool parentActive, std::vector<SceneObject*>& changed);
    void RunActivityHandlers();

    // Non-zero while activity handlers run; objects may not be freed then (destruction waits).
    static inline int activationWalks = 0;
    // Joins `scene` (this object and its subtree): components are registered for per-frame calls.
    void JoinScene(Scene& scene);

    std::string name_;
    Transform* transform_;  // also the first entry of components_
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool tearingDown_ = false;
    bool survivesLoad_ = false;
    int lifecycleComponents_ = 0;  // components that are not data-only
    std::uint32_t componentsVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return object_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
