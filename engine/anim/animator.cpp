/*
 * Tracks a current state and, during a fade, a target, both as indices into states_ with -1 for
 * none. Play and CrossFade choose them, Update advances their clocks by the frame's time, and
 * EndFade makes the target current once the fade has run its length. States are only ever
 * appended, so an index stays valid.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// CurrentState and TargetState return references, so the empty name needs storage that outlives
// the call.
const std::string kNoState;

}  // namespace

void Animator::Awake() {
    for (const std::string& name : states) {
        // A state added earlier in code keeps its own length, and no duplicate error is logged.
        if (!HasState(name)) {
            AddState(name);
        }
    }
}

bool Animator::AddState(std::string name, float length) {
    if (HasState(name)) {
        LogError("Animator " + Name() + " already has a state " + name);
        return false;
    }
    // Written as a negation so that NaN is refused too; NormalizedTime divides by this length.
    if (!(length > 0.0f)) {
        LogError("Animator state " + name + " needs a positive length");
        return false;
    }
    states_.push_back({std::move(name), length});
    if (current_ < 0) {
        current_ = 0;
    }
    return true;
}

int Animator::Find(std::string_view name) const {
    const auto found = std::find_if(states_.begin(), states_.end(),
                                    [name](const State& state) { return state.name == name; });
    return found == states_.end() ? -1 : static_cast<int>(found - states_.begin());
}

int Animator::Require(std::string_view name) const {
    const int index = Find(name);
    if (index < 0) {
        LogError("Animator " + Name() + " has no state " + std::string(name));
    }
    return index;
}

bool Animator::Play(std::string_view name) {
    const int index = Require(name);
    if (index < 0) {
        return false;
    }
    target_ = -1;
    current_ = index;
    currentTime_ = 0;
    return true;
}

bool Animator::CrossFade(std::string_view name, float seconds) {
    const int index = Require(name);
    if (index < 0) {
        return false;
    }
    // Checked first, so asking again on every frame does not restart the fade.
    if (target_ == index) {
        return true;
    }
    if (target_ >= 0) {
        // A new request mid-fade starts over from whichever state dominates the blend now.
        if (BlendWeight() >= 0.5f) {
            // With a 0.5 s fade, a request after 0.3 s finds weight 0.6 and continues from the
            // target; after 0.2 s the weight is 0.4 and the target is dropped.
            EndFade();
        } else {
            target_ = -1;
        }
    }
    if (index == current_) {
        return true;
    }
    // Only positive lengths get past here, which keeps the division in BlendWeight sound.
    if (!(seconds > 0.0f)) {
        return Play(name);
    }
    target_ = index;
    targetTime_ = 0;
    fadeLength_ = seconds;
    fadeTime_ = 0;
    return true;
}

const std::string& Animator::CurrentState() const {
    return current_ >= 0 ? states_[current_].name : kNoState;
}

const std::string& Animator::TargetState() const {
    return target_ >= 0 ? states_[target_].name : kNoState;
}

float Animator::BlendWeight() const {
    return target_ >= 0 ? std::min(fadeTime_ / fadeLength_, 1.0f) : 0.0f;
}

float Animator::NormalizedTime() const {
    return current_ >= 0 ? currentTime_ / states_[current_].length : 0.0f;
}

float Animator::TargetNormalizedTime() const {
    return target_ >= 0 ? targetTime_ / states_[target_].length : 0.0f;
}

void Animator::EndFade() {
    current_ = target_;
    // The target's clock carries over, so its cycle runs on without a jump.
    currentTime_ = targetTime_;
    target_ = -1;
}

void Animator::Update() {
    const float dt = Time::DeltaTime();
    currentTime_ += dt;
    if (target_ < 0) {
        return;
    }
    targetTime_ += dt;
    fadeTime_ += dt;
    if (fadeTime_ >= fadeLength_) {
        EndFade();
    }
}

}  // namespace engine
