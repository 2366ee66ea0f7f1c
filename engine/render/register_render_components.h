#pragma once

namespace engine {

// Makes the render components and their fields known to templates, named-field tweens and state dumps:
// "MeshRenderer", "SpriteRenderer", "TextMesh", "Camera", "CameraFollow", "SkyMaterial",
// "Light", "ParticleEffect".
void RegisterRenderComponents();

}  // namespace engine
