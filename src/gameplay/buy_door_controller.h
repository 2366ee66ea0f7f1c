#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

class RoomController;

// Hands the room's unowned items, cheapest first, to the level's doors when the level starts, and
// ends the track 6 units past the last door that sells something. Once the level has been played, it
// reads the pictures of the items still unowned, one a frame, for the next level's doors: their start
// then reads none.
class BuyDoorController final : public engine::Behaviour {
public:
    static constexpr float kNoDoorZ = -1000.0f;
    static constexpr float kFinishBeyondLastDoor = 6.0f;

    engine::Ref<RoomController> roomController;
    float maxZDoor = kNoDoorZ;
    engine::Ref<engine::Transform> doo;  // the farthest door that received an item

protected:
    void Start() override;
    void Update() override;

private:
    void ShortenTrack() const;

    bool _played = false;
    bool _readAheadListed = false;
    std::vector<std::string> _picturesAhead;  // still to read, the next one last
};
