#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

// A state machine of named animation states that cross-fades between them over fixed times. The first
// state added is where it starts. It keeps each state's own clock and the weight of a fade; drawing a
// pose from them is left to whoever renders the character.
class Animator : public Behaviour {
public:
    // States a template names, each one second long, added in order when the animator is created.
    std::vector<std::string> states;

    // A state whose cycle lasts `length` seconds. Refuses (logs an error, returns false) a name already
    // in use and a length that is not positive.
    bool AddState(std::string name, float length = 1.0f);
    bool HasState(std::string_view name) const { return Find(name) >= 0; }

    // Switches at once to the start of `name`, ending any fade. Unknown names are refused with an error.
    bool Play(std::string_view name);
    // Blends from what is showing to the start of `name` over `seconds` of game time. A fade towards the
    // state already on its way in goes on as it was; asking for the state showing (or, mid-fade, the one
    // that dominates the blend) keeps showing it. No fade time switches at once.
    bool CrossFade(std::string_view name, float seconds);

    // Empty before any state was added.
    const std::string& CurrentState() const;
    // The state a fade is heading for; empty when none runs.
    const std::string& TargetState() const;
    bool IsFading() const { return target_ >= 0; }
    // The target's share of the blend, from 0 when a fade begins to 1 as it ends; 0 when none runs.
    float BlendWeight() const;
    // Cycles of the current state since it was entered: the fraction is the point within the cycle.
    float NormalizedTime() const;
    // Cycles of the target state since its fade began; 0 when none runs.
    float TargetNormalizedTime() const;

protected:
    void Awake() override;
    void Update() override;

private:
    struct State {
        std::string name;
        float length;
    };

    int Find(std::string_view name) const;
    int Require(std::string_view name) const;
    void EndFade();

    std::vector<State> states_;
    int current_ = -1;
    int target_ = -1;
    float currentTime_ = 0;
    float targetTime_ = 0;
    float fadeLength_ = 0;
    float fadeTime_ = 0;
};

}  // namespace engine
