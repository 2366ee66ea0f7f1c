/*
 * Decides when a component's lifecycle handlers run, by comparing the object's activity and the
 * enabled flag with what has already been reported. RefreshState handles changes during life; the
 * scene calls TearDownDisable and then TearDownDestroy at the end. State flags change before their
 * handlers run, so a handler that re-enters this code does not trigger itself again.
 */
#include "engine/scene/component.h"

#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace engine {
Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

Scene* Component::GetScene() const {
    return object_->GetScene();
}

const std::string& Component::Name() const {
    return object_->Name();
}

bool Component::IsActiveAndEnabled() const {
    // Data-only components never set enabledActive_, so the object's activity answers for them.
    return dataOnly_ ? object_ && object_->ActiveInHierarchy() : enabledActive_;
}

void Component::RefreshState() {
    if (destroyed_ || !object_ || dataOnly_) {  // not attached yet: the flags take effect when it is
        return;
    }
    const SceneObject& object = *object_;
    if (object.activeInHierarchy_ && !awake_) {
        awake_ = true;
        Awake();
        // Awake may have destroyed the component, which must then not be enabled.
        if (destroyed_) {
            return;
        }
    }
    // Read after Awake, so a component that disables itself there never gets OnEnable for this
    // activation.
    const bool wanted = object.activeInHierarchy_ && IsEnabled();
    if (wanted && !enabledActive_) {
        enabledActive_ = true;
        // Scene::RunStarts compares this frame with the current one to hold Start back until a
        // later frame.
        enabledFrame_ = Time::FrameCount();
        if (object.scene_) {
            object.scene_->startsMayBeDue_ = true;
        }
        OnEnable();
    } else if (!wanted && enabledActive_) {
        enabledActive_ = false;
        OnDisable();
    }
    // Routines belong to the object's activity, not to the enabled flag.
    if (!object.activeInHierarchy_ && routineCount_ > 0 && object.scene_) {
        object.scene_->Routines().StopAll(static_cast<Behaviour&>(*this));
    }
}

void Component::TearDownDisable() {
    if (enabledActive_) {
        enabledActive_ = false;
        OnDisable();
    }
}

void Component::TearDownDestroy() {
    if (destroyed_) {
        return;
    }
    // Set before the handlers, so that RefreshState does nothing from here on.
    destroyed_ = true;
    if (routineCount_ > 0 && object_->scene_) {
        object_->scene_->Routines().StopAll(static_cast<Behaviour&>(*this));
    }
    if (awake_) {
        OnDestroy();
    }
}

}  // namespace engine
