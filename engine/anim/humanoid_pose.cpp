#include "engine/anim/humanoid_pose.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/math/float_math.h"

namespace engine {
namespace {

using enum HumanoidJoint;

constexpr float kLeft = -1.0f;
constexpr float kRight = 1.0f;

// Degrees. A positive swing carries the far end of a hanging limb forward; a positive raise lifts it
// out to its own side (180 points it straight up).
JointPose Limb(float side, float swing, float raise, Vector3 shift = {}) {
    return {Quaternion::Euler(-swing, 0, side * raise), shift};
}

// Degrees, for parts standing up from the joint: lean bends forward, tilt towards the right, twist
// turns the front towards the right.
JointPose Torso(float lean, float tilt, float twist, Vector3 shift = {}) {
    return {Quaternion::Euler(lean, twist, -tilt), shift};
}

Vector3 Lift(float height) {
    return {0, height, 0};
}

// One sine period per cycle, or `perCycle` of them.
float Sine(float cycles, float perCycle = 1.0f) {
    return std::sin(2.0f * kPi * cycles * perCycle);
}

// From 0 up to 1 and back, `perCycle` times per cycle.
float Hop(float cycles, float perCycle) {
    return 0.5f - 0.5f * std::cos(2.0f * kPi * cycles * perCycle);
}

HumanoidPose Idle(float cycles) {
    const float breath = Sine(cycles);
    HumanoidPose pose;
    pose[Spine] = Torso(1 + breath, 0, 0, Lift(0.008f * breath));
    pose[Neck] = Torso(-1.5f * breath, 0, 0);
    pose[ShoulderLeft] = Limb(kLeft, 2, 5 + 2 * breath);
    pose[ShoulderRight] = Limb(kRight, 2, 5 + 2 * breath);
    pose[HipLeft] = Limb(kLeft, 0, 2);
    pose[HipRight] = Limb(kRight, 0, 2);
    return pose;
}

// Two steps per cycle; each arm swings with the opposite leg and the body dips as the legs part.
HumanoidPose Walk(float cycles) {
    const float stride = Sine(cycles);
    HumanoidPose pose;
    pose[Pelvis] = Torso(0, 0, -5 * stride, Lift(-0.04f * stride * stride));
    pose[Spine] = Torso(6, 0, 9 * stride);
    pose[Neck] = Torso(-3, 0, -4 * stride);
    pose[ShoulderLeft] = Limb(kLeft, 35 * stride, 6);
    pose[ShoulderRight] = Limb(kRight, -35 * stride, 6);
    pose[HipLeft] = Limb(kLeft, -30 * stride, 0);
    pose[HipRight] = Limb(kRight, 30 * stride, 0);
    return pose;
}

// Slumped, head hanging, swaying from side to side over two cycles.
HumanoidPose Dispirited(float cycles) {
    const float sway = Sine(cycles, 0.5f);
    const Vector3 drooped = Lift(-0.04f);
    HumanoidPose pose;
    pose[Pelvis] = Torso(0, 0, 0, Lift(-0.03f));
    pose[Spine] = Torso(16, 4 * sway, 0);
    pose[Neck] = Torso(28, 3 * sway, 0);
    pose[ShoulderLeft] = Limb(kLeft, 6 + 2 * sway, 1, drooped);
    pose[ShoulderRight] = Limb(kRight, 6 - 2 * sway, 1, drooped);
    pose[HipLeft] = Limb(kLeft, 0, 1);
    pose[HipRight] = Limb(kRight, 0, 1);
    return pose;
}

// A jump per cycle: a bend forward, then up with the arms flung high and the legs tucked.
HumanoidPose JumpWithArmsUp(float cycles) {
    const float wave = Sine(cycles);
    const float air = std::max(wave, 0.0f);
    const float crouch = std::max(-wave, 0.0f);
    HumanoidPose pose;
    pose[Pelvis] = Torso(0, 0, 0, Lift(0.35f * air));
    pose[Spine] = Torso(12 * crouch - 6 * air, 0, 0);
    pose[Neck] = Torso(-10 * air, 0, 0);
    pose[ShoulderLeft] = Limb(kLeft, 10, 120 + 50 * wave);
    pose[ShoulderRight] = Limb(kRight, 10, 120 + 50 * wave);
    pose[HipLeft] = Limb(kLeft, 25 * air, 4);
    pose[HipRight] = Limb(kRight, 25 * air, 4);
    return pose;
}

// Waving the right arm overhead twice per cycle, the left hand on the hip, hopping to the beat.
HumanoidPose WaveOverhead(float cycles) {
    const float beat = Sine(cycles, 2);
    HumanoidPose pose;
    pose[Pelvis] = Torso(0, 3 * beat, 0, Lift(0.06f * Hop(cycles, 2)));
    pose[Spine] = Torso(-3, 5 * beat, 0);
    pose[Neck] = Torso(-6, -6 * beat, 0);
    pose[ShoulderLeft] = Limb(kLeft, -10, 30);
    pose[ShoulderRight] = Limb(kRight, 10, 150 + 25 * beat);
    pose[HipLeft] = Limb(kLeft, 0, 3);
    pose[HipRight] = Limb(kRight, 0, 3);
    return pose;
}

// Arms up in a V, pumping with a bounce twice per cycle.
HumanoidPose Victory(float cycles) {
    const float bounce = Hop(cycles, 2);
    HumanoidPose pose;
    pose[Pelvis] = Torso(0, 0, 0, Lift(0.12f * bounce));
    pose[Spine] = Torso(-6, 0, 0);
    pose[Neck] = Torso(-12, 0, 0);
    pose[ShoulderLeft] = Limb(kLeft, 15, 140 + 20 * bounce);
    pose[ShoulderRight] = Limb(kRight, 15, 140 + 20 * bounce);
    pose[HipLeft] = Limb(kLeft, 0, 5 + 3 * bounce);
    pose[HipRight] = Limb(kRight, 0, 5 + 3 * bounce);
    return pose;
}

struct StatePose {
    std::string_view state;
    HumanoidPose (*make)(float cycles);
};

constexpr StatePose kStatePoses[] = {
    {"Idle", Idle},
    {"Walk", Walk},
    {"Dispirited", Dispirited},
    {"Celebrate1", JumpWithArmsUp},
    {"Celebrate2", WaveOverhead},
    {"Victory", Victory},
};

}  // namespace

HumanoidPose HumanoidPoseOf(std::string_view state, float cycles) {
    const auto found = std::find_if(std::begin(kStatePoses), std::end(kStatePoses),
                                    [state](const StatePose& entry) { return entry.state == state; });
    return found == std::end(kStatePoses) ? HumanoidPose{} : found->make(cycles);
}

HumanoidPose Blend(const HumanoidPose& from, const HumanoidPose& to, float weight) {
    HumanoidPose blended;
    for (std::size_t i = 0; i < kHumanoidJointCount; ++i) {
        blended.joints[i] = {Quaternion::Slerp(from.joints[i].turn, to.joints[i].turn, weight),
                             Vector3::Lerp(from.joints[i].shift, to.joints[i].shift, weight)};
    }
    return blended;
}

}  // namespace engine
