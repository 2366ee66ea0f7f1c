#pragma once

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_pose.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

// Poses a humanoid built of parts hanging from joint objects after the animator on the same object has
// stepped: each joint takes the key pose of the animator's state on top of its rest placement, and a
// cross-fade blends the outgoing and incoming poses by the fade's weight.
class PoseRig : public Behaviour {
public:
    // Paths from this object to the joints, e.g. "Pelvis/Spine/ShoulderLeft". An empty path leaves the
    // joint out; one that names no object is reported and left out.
    std::string pelvis;
    std::string spine;
    std::string neck;
    std::string shoulderLeft;
    std::string shoulderRight;
    std::string hipLeft;
    std::string hipRight;

protected:
    // Joints are looked up here rather than at creation, so that the paths may be set after it.
    void Start() override;
    void LateUpdate() override;

private:
    struct Joint {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
    };

    Ref<Animator> animator_;
    std::array<Joint, kHumanoidJointCount> joints_;
};

}  // namespace engine
