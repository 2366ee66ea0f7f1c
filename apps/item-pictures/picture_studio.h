#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/assets/sprite.h"

namespace item_pictures {

// A picture and the sprite key it is saved under.
struct Picture {
    std::string key;
    std::shared_ptr<engine::Sprite> sprite;
};

// Takes the pictures of a room template's furniture and of the furnished room in the app's scene. The
// app must draw every frame it runs (a renderer hooked into its render stage).
class PictureStudio {
public:
    explicit PictureStudio(engine::App& app) : app_(app) {}

    // One picture per item, each item alone, facing the viewer, and filling the picture; the keys are the
    // ones the buy doors load ("Room1/Sofa", or "Wall1" for a wall). Empty when the template is missing.
    std::vector<Picture> ShootItems(const std::string& roomName);
    // The whole room as it looks with every item owned, under the key roomName + "_Preview".
    std::optional<Picture> ShootPreview(const std::string& roomName);

private:
    engine::Color Background(const std::string& roomName, float towardsWhite);
    void AddLight(engine::SceneObject& parent);

    engine::App& app_;
};

}  // namespace item_pictures
