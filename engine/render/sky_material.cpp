/*
 * Finds the first enabled sky holder in the active scene and stores a material in it, creating a
 * holder when the search finds none.
 */
#include "engine/render/sky_material.h"

#include <utility>

#include "engine/scene/scene.h"

namespace engine {

SkyMaterial* SkyMaterial::Current() {
    const Scene* scene = Scene::Active();
    if (!scene) {
        return nullptr;
    }
    for (SkyMaterial* sky : scene->FindComponents<SkyMaterial>()) {
        if (sky->IsEnabled()) {
            return sky;
        }
    }
    return nullptr;
}

SkyMaterial* SkyMaterial::SetSceneMaterial(std::shared_ptr<Material> material) {
    Scene* scene = Scene::Active();
    if (!scene) {
        return nullptr;
    }
    // Current skips disabled holders, so a scene with only those gets a new object.
    SkyMaterial* sky = Current();
    if (!sky) {
        sky = &scene->CreateObject(kObjectName).AddComponent<SkyMaterial>();
    }
    sky->material = std::move(material);
    return sky;
}

}  // namespace engine
