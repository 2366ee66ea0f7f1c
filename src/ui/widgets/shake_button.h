#pragma once

#include "engine/scene/behaviour.h"
#include "engine/tween/tween_handle.h"

// Makes a button pulse and wiggle about its z axis: one cycle of 2 s with the defaults (grow, six
// swings, straighten, shrink back, rest 1 s), looped while enabled when shaking automatically.
class ShakeButton : public engine::Behaviour {
public:
    // Wiggle angle in degrees.
    float rotAng = 7.0f;
    // Seconds of one full swing.
    float rotDur = 0.1f;
    // Uniform scale of the pulse.
    float scaleTo = 1.1f;
    bool isEnableAutoShake = true;
    // The current shake; none before the first.
    engine::SequenceHandle _seq;

    // Replaces the current shake by a new one, endless with `isLoop`, played once otherwise.
    void _DoShake(bool isLoop);
    // Holds the shake and puts the button straight at scale 1.
    void _StopShakeTween();
    // Plays the current shake again from its start, or starts an endless one when there is none.
    void _RestartShakeTween();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { _seq.Kill(); }

private:
    // Ends the current shake where it stands and forgets it.
    void DropShake();
};
