#pragma once

#include <memory>

#include "engine/assets/material.h"
#include "engine/scene/behaviour.h"

namespace engine {

// The scene's sky: drawn behind everything by cameras that clear to the sky. One per scene is meant;
// if there are several, the first enabled one found depth first from the roots counts.
class SkyMaterial final : public Behaviour {
public:
    static constexpr const char* kObjectName = "Sky";

    std::shared_ptr<Material> material;

    // The active scene's sky holder, or null.
    static SkyMaterial* Current();
    // Makes `material` the sky of the active scene (none: no sky), adding a root object "Sky" with a
    // holder when the scene has none. Null only when there is no active scene.
    static SkyMaterial* SetSceneMaterial(std::shared_ptr<Material> material);
};

}  // namespace engine
