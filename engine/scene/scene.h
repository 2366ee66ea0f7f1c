#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace engine {

// The running world: owns the root objects, calls the behaviours at their points of the frame, runs
// routines and destroys objects when the app asks (after the late updates and at the end of the frame).
class Scene {
public:
    Scene();
    // Destroys every object, running the disable and destroy handlers as on any destruction.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that singletons and lookups without a scene of their own use.
    static Scene* Active();
    class Scope {
    public:
        explicit Scope(Scene& scene);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Scene* previous_;
    };

    // A new empty object, active, under `parent` or at the roots.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Hands a detached object (and its subtree) to the scene as a root; its lifecycle starts now.
    SceneObject& AddRoot(std::unique_ptr<SceneObject> object);

    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    // Every object, depth first from the roots.
    int ObjectCount() const;

    // The first object active in the hierarchy with exactly this name, depth first from the roots.
    SceneObject* Find(std::string_view name) const;

    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_) {
            root->CollectInChildren(found, includeInactive);
        }
        return found;
    }

    // Destruction is deferred to the app's next `ProcessDestroyQueue` (before the frame is drawn, and at
    // its end); until then the target stays alive and its `Ref`s read as set. Destroying an object
    // destroys its subtree.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // At once, for tools and teardown code that cannot wait for the end of the frame. Asked from an
    // activation handler, it waits for the end of the frame like `Destroy`.
    void DestroyImmediate(SceneObject& object);

    // Marks a root object to survive `UnloadAll`.
    void MarkSurviveLoad(SceneObject& object);
    bool SurvivesLoad(const SceneObject& object) const;
    // Destroys at once every root not marked to survive (as `DestroyImmediate` does).
    void UnloadAll();

    RoutineRunner& Routines() { return routines_; }

    // The points of the frame, in the order the frame loop calls them.
    void RunFixedUpdate();
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroyQueue();

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;

    void Register(Component& component);
    void Unregister(Component& component);
    std::unique_ptr<SceneObject> ReleaseRoot(const SceneObject& object);
    void TearDown(SceneObject& object);
    void TearDownComponent(Component& component);
    void CompactBehaviours();

    // A per-frame callback's walk: the registry indices of the behaviours not yet known to leave the
    // callback empty, ascending (so in creation order). Found empty or destroyed, a behaviour drops out
    // at the next walk.
    struct Pass {
        std::uint8_t callback;
        std::vector<std::size_t> indices;
    };
    // Calls `callback` on every started, enabled behaviour of the pass listed when the walk began.
    template <class Callback>
    void Dispatch(const char* what, Pass& pass, Callback callback);

    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Behaviours in creation order; destroyed ones leave a null, swept out at the end of a frame once
    // they make up half the list (so that a destruction costs the same however big the scene is).
    std::vector<Behaviour*> behaviours_;
    Pass updatePass_{Behaviour::kUpdate, {}};
    Pass fixedUpdatePass_{Behaviour::kFixedUpdate, {}};
    Pass lateUpdatePass_{Behaviour::kLateUpdate, {}};
    std::size_t behaviourGaps_ = 0;
    std::vector<Ref<SceneObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    RoutineRunner routines_;
    // Set whenever a component is enabled; cleared by a walk for `Start`s that leaves none waiting, so
    // frames in which nothing was enabled skip the walk.
    bool startsMayBeDue_ = false;
};

// Shorthands for the scene an object belongs to.
void Destroy(SceneObject& object);
void Destroy(Component& component);

}  // namespace engine
