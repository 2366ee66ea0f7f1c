#pragma once

// The moment a room reaches its share at the end of a won level: confetti over the victory panel, which
// falls on until the next room's level is on show.
namespace VellFramework::RoomCompleteMoment {

// The level on show finished its room when it was won.
bool RoomFinished();
// Confetti over the victory panel.
void Celebrate();
// Takes the confetti away.
void EndCelebration();

}  // namespace VellFramework::RoomCompleteMoment
