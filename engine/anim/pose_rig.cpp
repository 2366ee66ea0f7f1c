/*
 * Start finds the joints and records their rest placement; LateUpdate then reads the animator's
 * state and clocks each frame, builds one pose and writes it to the joints.
 */
#include "engine/anim/pose_rig.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

void PoseRig::Start() {
    animator_ = GetComponent<Animator>();
    if (!animator_) {
        LogError("PoseRig " + Name() + " has no animator");
    }
    // Must follow the order of HumanoidJoint, since the same index picks the path, the joint and
    // its entry in the pose.
    const std::array<const std::string*, kHumanoidJointCount> paths = {
        &pelvis, &spine, &neck, &shoulderLeft, &shoulderRight, &hipLeft, &hipRight};
    for (std::size_t i = 0; i < kHumanoidJointCount; ++i) {
        if (paths[i]->empty()) {
            continue;
        }
        Transform* const found = GetTransform().Find(*paths[i]);
        if (!found) {
            LogError("PoseRig " + Name() + " has no joint " + *paths[i]);
            continue;
        }
        joints_[i] = {found, found->LocalPosition(), found->LocalRotation()};
    }
}

void PoseRig::LateUpdate() {
    if (!animator_) {
        return;
    }
    HumanoidPose pose = HumanoidPoseOf(animator_->CurrentState(), animator_->NormalizedTime());
    if (animator_->IsFading()) {
        pose = Blend(pose, HumanoidPoseOf(animator_->TargetState(), animator_->TargetNormalizedTime()),
                     animator_->BlendWeight());
    }
    for (std::size_t i = 0; i < kHumanoidJointCount; ++i) {
        Transform* const joint = joints_[i].transform.Get();
        if (!joint) {
            continue;
        }
        // Computed from the rest placement, not the joint's present one, so offsets do not pile up
        // from frame to frame.
        joint->SetLocalPosition(joints_[i].restPosition + pose.joints[i].shift);
        joint->SetLocalRotation(joints_[i].restRotation * pose.joints[i].turn);
    }
}

}  // namespace engine
