#pragma once

#include <string>
#include <vector>

#include "engine/scene/ref.h"

namespace engine {

class SceneObject;
class Scene;
class Transform;

// Something attached to a scene object. The object owns its components; everything else refers to
// them through `Ref`.
//
// Lifecycle, driven by the scene: `Awake` once, when the object is first active in the hierarchy;
// `OnEnable` whenever the component becomes enabled on an active object; `OnDisable` when that ends;
// `OnDestroy` once, when the destruction it was given takes effect (only if it was awake).
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    // Data-only components (a transform, a label) take no part in the lifecycle handlers, so activating
    // an object of nothing else costs no walk over its components.
    struct DataOnly {};
    explicit Component(DataOnly) : dataOnly_(true) {}

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Scene* GetScene() const;
    const std::string& Name() const;

    // Components without an enabled flag of their own are always enabled and ignore SetEnabled.
    virtual bool IsEnabled() const { return true; }
    virtual void SetEnabled(bool /*enabled*/) {}
    // Enabled, on an object active in the hierarchy, and its enable handler has run.
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awake_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Re-evaluates awake / enabled state after the object's activity or the enabled flag changed.
    void RefreshState();

private:
    friend class SceneObject;
    friend class Scene;
    friend class Behaviour;
    friend class RoutineRunner;

    // Runs the disable and destroy handlers as the component leaves the scene.
    void TearDownDisable();
    void TearDownDestroy();

    SceneObject* object_ = nullptr;
    bool dataOnly_ = false;
    bool awake_ = false;
    bool enabledActive_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    int enabledFrame_ = 0;
    int registryIndex_ = -1;  // place in the scene's behaviour list
    int routineCount_ = 0;    // routines a behaviour runs; kept here so that checks need no cast
};

}  // namespace engine
