/*
 * Owns the object tree through its roots and drives the behaviours in it frame by frame. Register
 * puts a behaviour into one flat list and its index into three passes, one for each per-frame
 * callback; Dispatch walks a pass and drops entries no longer needed. Destroy only queues, and
 * ProcessDestroyQueue later runs the handlers and frees the memory. Removed behaviours leave null
 * slots, so indices stay valid during a pass. ProcessDestroyQueue may renumber them, so it must
 * run between passes, not from inside a callback.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/log/log.h"
#include "engine/scene/sibling_search.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Shared by all scenes: the first one constructed takes it while it is null, and a Scope replaces
// it for a time.
Scene* activeScene = nullptr;

// Handlers that keep destroying what other handlers create would never let the queue drain.
constexpr int kMaxDestroyRounds = 64;

// Counts the object itself and all descendants, active or not. An object with two children, one of
// which has a child, gives 4.
int CountSubtree(const SceneObject& object) {
    int count = 1;
    const Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        count += CountSubtree(transform.GetChild(i)->Object());
    }
    return count;
}

SceneObject* FindActive(const SceneObject& object, std::string_view name) {
    // An inactive object hides its whole subtree from the search.
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (object.Name() == name) {
        return const_cast<SceneObject*>(&object);
    }
    const Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (SceneObject* found = FindActive(transform.GetChild(i)->Object(), name)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<Ref<SceneObject>> ChildRefs(const Transform& transform) {
    std::vector<Ref<SceneObject>> children;
    children.reserve(static_cast<std::size_t>(transform.ChildCount()));
    for (int i = 0; i < transform.ChildCount(); ++i) {
        children.emplace_back(&transform.GetChild(i)->Object());
    }
    return children;
}

}  // namespace

Scene::Scene() {
    if (!activeScene) {
        activeScene = this;
    }
}

Scene::~Scene() {
    // Destroy handlers may create new roots, so the roots are torn down in rounds. Each round
    // walks a copy, because TearDown removes from roots_, and the weak handles skip roots that a
    // handler has already destroyed.
    for (int round = 0; round < kMaxDestroyRounds && !roots_.empty(); ++round) {
        std::vector<Ref<SceneObject>> roots;
        for (const auto& root : roots_) {
            roots.emplace_back(root.get());
        }
        for (const Ref<SceneObject>& root : roots) {
            if (root) {
                TearDown(*root);
            }
        }
    }
    roots_.clear();  // whatever handlers kept re-creating goes without handlers, before the lists it uses
    if (activeScene == this) {
        activeScene = nullptr;
    }
}

Scene* Scene::Active() {
    return activeScene;
}

Scene::Scope::Scope(Scene& scene) : previous_(activeScene) {
    activeScene = &scene;
}

Scene::Scope::~Scope() {
    // Restores what was active before, so scopes nest: leaving an inner one returns to the scene
    // of the outer one.
    activeScene = previous_;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = SceneObject::CreateDetached(std::move(name));
    // A parent from another scene is ignored and the object becomes a root here.
    if (parent && parent->Object().GetScene() == this) {
        return parent->Attach(std::move(object));
    }
    return AddRoot(std::move(object));
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    // Taken before the move empties the pointer. The object enters the root list before it joins
    // and is activated, so code run by those calls already finds it there.
    SceneObject& added = *object;
    roots_.push_back(std::move(object));
    added.JoinScene(*this);
    added.RefreshActive();
    return added;
}

int Scene::ObjectCount() const {
    int count = 0;
    for (const auto& root : roots_) {
        count += CountSubtree(*root);
    }
    return count;
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& root : roots_) {
        if (SceneObject* found = FindActive(*root, name)) {
            return found;
        }
    }
    return nullptr;
}

// The object stays in place until ProcessDestroyQueue. The pending flag keeps repeated calls from
// queuing it twice.
void Scene::Destroy(SceneObject& object) {
    if (object.scene_ != this) {
        LogError("Cannot destroy " + object.Path() + ": it is not in this scene");
        return;
    }
    if (!object.destroyPending_) {
        object.destroyPending_ = true;
        pendingObjects_.emplace_back(&object);
    }
}

void Scene::Destroy(Component& component) {
    if (&component == &component.Object().GetTransform()) {
        LogError("Cannot destroy the transform of " + component.Object().Path() + "; destroy the object");
        return;
    }
    if (!component.destroyPending_) {
        component.destroyPending_ = true;
        pendingComponents_.emplace_back(&component);
    }
}

void Scene::DestroyImmediate(SceneObject& object) {
    if (object.scene_ != this) {
        return;
    }
    if (SceneObject::activationWalks > 0) {
        // Activation handlers are walking objects that must stay in memory until they are done.
        LogWarning("Destroying " + object.Path() +
                   " from an activation handler: it goes at the end of the frame");
        Destroy(object);
        return;
    }
    TearDown(object);
}

void Scene::MarkSurviveLoad(SceneObject& object) {
    object.survivesLoad_ = true;
}

bool Scene::SurvivesLoad(const SceneObject& object) const {
    return object.survivesLoad_;
}

void Scene::UnloadAll() {
    std::vector<Ref<SceneObject>> doomed;
    for (const auto& root : roots_) {
        // Only the root's own flag counts: a marked child of an unmarked root goes with it. The
        // roots are collected first because destroying them changes the list being walked.
        if (!root->survivesLoad_) {
            doomed.emplace_back(root.get());
        }
    }
    for (const Ref<SceneObject>& root : doomed) {
        if (root) {
            DestroyImmediate(*root);
        }
    }
}

// Calls one callback on each started, enabled behaviour and compacts the pass as it goes. With
// indices 0, 1, 2, 3 and slot 1 empty, the kept ones move up to 0, 2, 3 and the fourth place is
// erased. A callback that is not overridden sets its unused bit when first called, so its entry is
// dropped in the following pass.
template <class Callback>
void Scene::Dispatch(const char* what, Pass& pass, Callback callback) {
    std::vector<std::size_t>& indices = pass.indices;
    const std::size_t count = indices.size();  // those added meanwhile wait for the next frame
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = indices[i];
        Behaviour* behaviour = behaviours_[index];
        if (!behaviour || (behaviour->unusedCallbacks_ & pass.callback)) {
            continue;
        }
        // Kept before the enabled check, so that a disabled or unstarted behaviour keeps its place
        // for later. The write never passes the read position, so no unread index is lost.
        indices[kept++] = index;
        if (!behaviour->enabledActive_ || !behaviour->started_) {
            continue;
        }
        // Caught for each behaviour, so that one failure does not keep the rest from running.
        try {
            callback(*behaviour);
        } catch (const std::exception& e) {
            LogError(std::string(what) + " of " + behaviour->Object().Path() + " failed: " + e.what());
        }
    }
    // Erases only the gap between the kept entries and the old end; indices added by callbacks lie
    // behind it and survive.
    indices.erase(indices.begin() + static_cast<std::ptrdiff_t>(kept),
                  indices.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scene::RunFixedUpdate() {
    Dispatch("FixedUpdate", fixedUpdatePass_, [](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::RunStarts() {
    if (!startsMayBeDue_) {
        return;
    }
    // Cleared before the loop, because a Start handler that enables another behaviour sets it
    // again.
    startsMayBeDue_ = false;
    const int frame = Time::FrameCount();
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (!behaviour || !behaviour->enabledActive_ || behaviour->started_) {
            continue;
        }
        // A behaviour enabled in frame 7 is passed over while the frame count is 7 and starts once
        // it is 8.
        if (behaviour->enabledFrame_ >= frame) {
            startsMayBeDue_ = true;  // enabled this frame: starts in the next
            continue;
        }
        // Set before the call, so a Start that throws is not tried again and the behaviour still
        // gets its updates.
        behaviour->started_ = true;
        try {
            behaviour->Start();
        } catch (const std::exception& e) {
            LogError("Start of " + behaviour->Object().Path() + " failed: " + e.what());
        }
    }
}

void Scene::RunUpdate() {
    Dispatch("Update", updatePass_, [](Behaviour& b) { b.Update(); });
}

void Scene::RunLateUpdate() {
    Dispatch("LateUpdate", lateUpdatePass_, [](Behaviour& b) { b.LateUpdate(); });
}

void Scene::ProcessDestroyQueue() {
    // What handlers queue during one round is handled in the next. Anything left after the last
    // round stays queued for the next call.
    for (int round = 0; round < kMaxDestroyRounds && !(pendingObjects_.empty() && pendingComponents_.empty());
         ++round) {
        const std::vector<Ref<Component>> components = std::move(pendingComponents_);
        const std::vector<Ref<SceneObject>> objects = std::move(pendingObjects_);
        // A moved-from vector has no guaranteed content, so the queues are emptied explicitly
        // before handlers add to them.
        pendingComponents_.clear();
        pendingObjects_.clear();
        for (const Ref<Component>& component : components) {
            // Reads as empty if an earlier teardown has already freed the component.
            if (component) {
                TearDownComponent(*component);
            }
        }
        for (const Ref<SceneObject>& object : objects) {
            if (object) {
                TearDown(*object);
            }
        }
    }
    CompactBehaviours();
}

void Scene::Register(Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    // An index below 0 means not registered, so registering twice adds nothing.
    if (behaviour && behaviour->registryIndex_ < 0) {
        behaviour->registryIndex_ = static_cast<int>(behaviours_.size());
        // Each behaviour joins all three passes, since only the first call shows whether a
        // callback is overridden. The size before the push is the new slot: with 5 entries it is
        // 5.
        for (Pass* pass : {&updatePass_, &fixedUpdatePass_, &lateUpdatePass_}) {
            pass->indices.push_back(behaviours_.size());
        }
        behaviours_.push_back(behaviour);
    }
}

void Scene::Unregister(Component& component) {
    if (component.registryIndex_ >= 0) {
        // Emptied rather than erased, because erasing would shift the slots that the passes and
        // other behaviours refer to.
        behaviours_[static_cast<std::size_t>(component.registryIndex_)] = nullptr;
        component.registryIndex_ = -1;
        ++behaviourGaps_;
    }
}

void Scene::CompactBehaviours() {
    // Compacts only when at least half the slots are gaps: 4 of 10 are left alone, 5 of 10 are
    // removed. This keeps the cost of renumbering rare.
    if (behaviourGaps_ == 0 || behaviourGaps_ * 2 < behaviours_.size()) {
        return;
    }
    std::erase(behaviours_, nullptr);
    for (Pass* pass : {&updatePass_, &fixedUpdatePass_, &lateUpdatePass_}) {
        // The old indices point at slots that have moved, so the passes are rebuilt, in the same
        // order and without callbacks known to be unused.
        pass->indices.clear();
    }
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        behaviours_[i]->registryIndex_ = static_cast<int>(i);
        for (Pass* pass : {&updatePass_, &fixedUpdatePass_, &lateUpdatePass_}) {
            if (!(behaviours_[i]->unusedCallbacks_ & pass->callback)) {
                pass->indices.push_back(i);
            }
        }
    }
    behaviourGaps_ = 0;
}

// The object must be one of the roots, as the search result is used unchecked. Ownership moves out
// before the erase, so the object's destructor runs after the list is consistent again.
std::unique_ptr<SceneObject> Scene::ReleaseRoot(const SceneObject& object) {
    const auto it = FindSibling(roots_, object);
    std::unique_ptr<SceneObject> released = std::move(*it);
    roots_.erase(it);
    return released;
}

void Scene::TearDown(SceneObject& object) {
    // Stops a handler that destroys the same object again from starting a second teardown.
    if (object.tearingDown_) {
        return;
    }
    // First every disable handler of the subtree, then every destroy handler, then the memory.
    std::vector<Ref<SceneObject>> subtree;
    const auto collect = [&](auto& self, SceneObject& node) -> void {
        node.tearingDown_ = true;
        subtree.emplace_back(&node);
        for (const Ref<SceneObject>& child : ChildRefs(node.GetTransform())) {
            if (child) {
                self(self, *child);
            }
        }
    };
    collect(collect, object);
    // Parents come before their children. The handles are weak because a handler may free part of
    // the subtree on the way.
    for (const Ref<SceneObject>& node : subtree) {
        if (!node) {
            continue;
        }
        // Cleared before the handlers, so a RefreshState called from one of them cannot wake or
        // enable a component again.
        node->activeInHierarchy_ = false;
        // Walked by index with the size read each time, since a handler may add components and
        // move the vector.
        for (std::size_t i = 0; i < node->components_.size(); ++i) {
            node->components_[i]->TearDownDisable();
        }
    }
    for (const Ref<SceneObject>& node : subtree) {
        if (!node) {
            continue;
        }
        for (std::size_t i = 0; i < node->components_.size(); ++i) {
            Component& component = *node->components_[i];
            component.TearDownDestroy();
            Unregister(component);
        }
    }
    // Read after the handlers, which may have moved the object to another parent.
    Transform* parent = object.GetTransform().Parent();
    // Dropping the owner frees the subtree.
    if (parent) {
        parent->ReleaseChild(object.GetTransform());
    } else if (object.scene_ == this) {
        ReleaseRoot(object);
    }
}

void Scene::TearDownComponent(Component& component) {
    component.TearDownDisable();
    component.TearDownDestroy();
    Unregister(component);
    // The object and the data-only flag are read before the erase below, which frees the
    // component.
    SceneObject& object = component.Object();
    object.lifecycleComponents_ -= component.dataOnly_ ? 0 : 1;
    std::erase_if(object.components_, [&](const auto& c) { return c.get() == &component; });
    ++object.componentsVersion_;
}

void Destroy(SceneObject& object) {
    // An object that belongs to no scene is left alone.
    if (Scene* scene = object.GetScene()) {
        scene->Destroy(object);
    }
}

void Destroy(Component& component) {
    if (Scene* scene = component.GetScene()) {
        scene->Destroy(component);
    }
}

}  // namespace engine
