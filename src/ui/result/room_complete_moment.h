#pragma once

// The moment a room reaches its share at the end of a won level: confetti over the victory panel,
// then, on continuing, an iris that closes on the finished room and opens on the next one, whose
// preview flies in as every level's does.
namespace VellFramework::RoomCompleteMoment {

// The level on show finished its room when it was won.
bool RoomFinished();
// Confetti over the victory panel.
void Celebrate();
// Closes the iris over `seconds`, as the victory panel leaves.
void CloseOnFinishedRoom(float seconds);
// Takes the confetti away and opens the iris on what is on show now (the next room's level).
void OpenOnNextRoom();

}  // namespace VellFramework::RoomCompleteMoment
