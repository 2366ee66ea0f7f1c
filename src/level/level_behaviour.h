#pragma once

#include <functional>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

class RoomController;

// On the root of every level template: finds the level's room, sets the sky, measures play time and
// decides at the end of a won level whether the room is finished.
class LevelBehaviour : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Ref<RoomController> roomController;
    // Seconds spent playing this level.
    float playTimer = 0.0f;
    // Winning this level reached the room's share: the next level shows the next room.
    bool roomFinished = false;

    LevelBehaviour& Init();
    // The sky becomes the material named like the room.
    void UpdateSkyBox();
    // Ends the level once, and only while it is being played; `action` may be empty.
    void LevelOver(bool success, const Action& action);

protected:
    void Update() override;

private:
    void LevelCompleted(const Action& action);
    void LevelFailed(const Action& action);
};
