#pragma once

#include <functional>

// The iris between two levels: it closes on the level just won, once its victory panel has left, and
// opens on the next one, so that a level never replaces another in a cut.
namespace VellFramework::LevelIris {

// Closes the iris on what is on show over `seconds`, then runs `onClosed`. False, with nothing done,
// when there is no iris to close (no interface or no template for it).
bool Close(float seconds, std::function<void()> onClosed);
// Opens the iris on what is on show now; a closing still under way is turned round and its handler
// dropped. Nothing happens when no iris was ever made.
void Open();

}  // namespace VellFramework::LevelIris
