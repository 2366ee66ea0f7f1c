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
    // The transform goes last: the other components may still let go of it as they go.
    while (components_.size() > 1) {
        components_.pop_back();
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
    ++componentsVersion_;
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
    // First the whole subtree takes its new activity, then the handlers run, parents first: a handler
    // sees its children already active, as in a fresh copy of a template. The list is shared by nested
    // changes, each working on its own tail of it.
    static std::vector<SceneObject*> changed;
    const std::size_t begin = changed.size();
    MarkActivity(parentActive, changed);
    const std::size_t end = changed.size();
    ++activationWalks;
    for (std::size_t i = begin; i < end; ++i) {
        changed[i]->RunActivityHandlers();
    }
    --activationWalks;
    changed.resize(begin);
}

void SceneObject::MarkActivity(bool parentActive, std::vector<SceneObject*>& changed) {
    const bool active = parentActive && activeSelf_ && !tearingDown_;
    if (active == activeInHierarchy_) {
        return;  // the subtree already agrees
    }
    activeInHierarchy_ = active;
    changed.push_back(this);
    for (const auto& child : transform_->children_) {
        child->MarkActivity(active, changed);
    }
}

void SceneObject::RunActivityHandlers() {
    // Handlers may add components (which settle themselves) or flip this object again (then each
    // component follows the activity the object has now).
    for (std::size_t i = 0; lifecycleComponents_ > 0 && i < components_.size(); ++i) {
        if (!components_[i]->dataOnly_) {
            components_[i]->RefreshState();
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
