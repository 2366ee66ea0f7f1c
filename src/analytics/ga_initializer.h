#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"
#include "src/data/pref_keys.h"

// Starts the analytics SDK before its first frame and, on the first launch on this device, tags the
// player as a new user through custom dimension 01.
class GAInitializer final : public engine::Behaviour {
public:
    static constexpr std::string_view FirstInitGAPrefKey = kFirstInitGAPrefKey;
    static constexpr std::string_view kNewUserTag = "new_user_tag";

protected:
    void Start() override;
};
