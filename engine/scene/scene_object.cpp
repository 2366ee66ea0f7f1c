#include "engine/scene/scene_object.h"

#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace engine {

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
    return CreateDetached(std::move(name), std::make_unique<Transform>());
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name,
                                                         std::unique_ptr<Transform> transform) {
    return std::make_unique<SceneObject>(Key(), std::move(name), std::move(transform));
}

SceneObject::SceneObject(Key, std::string name, std::unique_ptr<Transform> transform)
    : name_(std::move(name)), transform_(transform.get()) {
    transform->object_ = this;
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children go first, while this object's components still exist for their destructors to see.
    transform_->children_.clear();
    if (scene_) {
        for (const auto& component : components_) {
            scene_->Unregister(*component);
        }
    }
}

std::string SceneObject::Path() const {
    const Transform* parent = transform_->Parent();
    return parent ? parent->Object().Path() + "/" + name_ : name_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActive();
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.object_ = this;
    lifecycleComponents_ += attached.dataOnly_ ? 0 : 1;
    components_.push_back(std::move(component));
    if (scene_) {
        scene_->Register(attached);
    }
    attached.RefreshState();
    return attached;
}

void SceneObject::RefreshActive() {
    const Transform* parent = transform_->Parent();
    RefreshActive(parent ? parent->Object().activeInHierarchy_ : scene_ != nullptr);
}

void SceneObject::RefreshActive(bool parentActive) {
    const bool active = parentActive && activeSelf_ && !tearingDown_;
    if (active == activeInHierarchy_) {
        return;  // the subtree already agrees
    }
    activeInHierarchy_ = active;
    // Handlers may add components or flip this object again; index-based walks see both.
    for (std::size_t i = 0; lifecycleComponents_ > 0 && i < components_.size(); ++i) {
        if (components_[i]->dataOnly_) {
            continue;
        }
        components_[i]->RefreshState();
        if (activeInHierarchy_ != active) {
            return;  // a nested change has already brought the subtree up to date
        }
    }
    // Walked in place: the lists of children cannot lose an object to destruction during the walk, only
    // be rearranged by a handler; then the walk starts over, and children already brought up to date
    // return at once.
    const auto& children = transform_->children_;
    for (std::size_t i = 0; i < children.size();) {
        const std::uint64_t version = Transform::hierarchyVersion_;
        children[i]->RefreshActive(active);
        if (activeInHierarchy_ != active) {
            return;
        }
        i = Transform::hierarchyVersion_ == version ? i + 1 : 0;
    }
}

void SceneObject::JoinScene(Scene& scene) {
    scene_ = &scene;
    for (const auto& component : components_) {
        scene.Register(*component);
    }
    for (const auto& child : transform_->children_) {
        child->JoinScene(scene);
    }
}

}  // namespace engine
