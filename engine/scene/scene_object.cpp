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
    components_.push_back(std::move(component));
    if (scene_) {
        scene_->Register(attached);
    }
    attached.RefreshState();
    return attached;
}

void SceneObject::RefreshActive() {
    const Transform* parent = transform_->Parent();
    const bool parentActive = parent ? parent->Object().activeInHierarchy_ : scene_ != nullptr;
    const bool active = parentActive && activeSelf_ && !tearingDown_;
    if (active == activeInHierarchy_) {
        return;  // the subtree already agrees
    }
    activeInHierarchy_ = active;
    // Handlers may add components or flip this object again; index-based walks see both.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->RefreshState();
        if (activeInHierarchy_ != active) {
            return;  // a nested change has already brought the subtree up to date
        }
    }
    std::vector<Ref<SceneObject>> children;
    children.reserve(transform_->children_.size());
    for (const auto& child : transform_->children_) {
        children.emplace_back(child.get());
    }
    for (const Ref<SceneObject>& child : children) {
        if (child && child->transform_->Parent() == transform_) {
            child->RefreshActive();
        }
        if (activeInHierarchy_ != active) {
            return;
        }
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
