#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// The joints a humanoid's parts hang from.
enum class HumanoidJoint { Pelvis, Spine, Neck, ShoulderLeft, ShoulderRight, HipLeft, HipRight };
inline constexpr std::size_t kHumanoidJointCount = 7;

// How far a joint turns from its rest orientation and moves from its rest position (in its parent's
// space).
struct JointPose {
    Quaternion turn;
    Vector3 shift;
};

// A humanoid facing its forward (+z), with "Left" joints on its -x side.
struct HumanoidPose {
    std::array<JointPose, kHumanoidJointCount> joints{};

    JointPose& operator[](HumanoidJoint joint) { return joints[static_cast<std::size_t>(joint)]; }
    const JointPose& operator[](HumanoidJoint joint) const { return joints[static_cast<std::size_t>(joint)]; }
};

// The key pose of the animation state `state` at `cycles` into it (the fraction is the point within
// the cycle). States without a pose of their own stand at rest.
HumanoidPose HumanoidPoseOf(std::string_view state, float cycles);

// `weight` 0 gives `from`, 1 gives `to`; turns take the shorter way.
HumanoidPose Blend(const HumanoidPose& from, const HumanoidPose& to, float weight);

}  // namespace engine
