#pragma once

#include "src/core/mono_singleton.h"

namespace VellFramework {

// Developer shortcuts, polled every frame: N next level, M forced win, L previous level, R restart,
// C +1000 money, Up/Down arrows faster/slower track.
class GodManager : public MonoSingleton<GodManager> {
protected:
    void Update() override;

private:
    static void ChangeTrackSpeed(float delta);
};

}  // namespace VellFramework
