#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"

// The stack of bills the character carries, as the money counter sees it: each change of the counter
// is played out on it one bill at a time. The character implements it (src/gameplay), above the level
// flow that finds it in the current level.
class MoneyStack : public engine::Behaviour {
public:
    // Takes one object from the pool at `pileUpObjectPath` and puts it on top of the stack.
    virtual void PileUp(std::string_view pileUpObjectPath) = 0;
    // Takes the top bill off the stack; nothing on an empty stack.
    virtual void CostMoney() = 0;
};
