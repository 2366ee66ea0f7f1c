/*
 * Binds component and field names to C++ types and members in the global registry. Each Register
 * call opens one component, and the Field calls chained to it attach a name to a member pointer.
 */
#include "engine/render/register_render_components.h"

#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sky_material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/templates/component_registry.h"

namespace engine {

// Until this has run, templates cannot find these components through the registry. A new public
// field stays unknown to templates, tweens and dumps until it gets a Field line here, and changing
// a string breaks the data that uses the old name.
void RegisterRenderComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    // Tweening `color` tints one renderer, while the material behind `material` is shared with
    // others.
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color);
    // Field names belong to their own component, so this "color" is separate from the one above.
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("size", &SpriteRenderer::size)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    registry.Register<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("outlineColor", &TextMesh::outlineColor)
        .Field("outlineWidth", &TextMesh::outlineWidth);
    // Camera computes its matrices from these members on each call, so a tweened field of view or
    // viewport needs no further notice.
    registry.Register<Camera>("Camera")
        .Field("isMain", &Camera::isMain)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("clearColor", &Camera::clearColor)
        .Field("depth", &Camera::depth)
        .Field("viewport", &Camera::viewport)
        .Field("targetTexture", &Camera::targetTexture);
    // A set `offset` lasts only if there is no target when Start runs; otherwise Start overwrites
    // it with the measured gap.
    registry.Register<CameraFollow>("CameraFollow")
        .Field("target", &CameraFollow::target)
        .Field("smoothing", &CameraFollow::smoothing)
        .Field("offset", &CameraFollow::offset);
    // Cameras that clear to the sky depend on this component; without one in the scene they fall
    // back to their clear colour.
    registry.Register<SkyMaterial>("SkyMaterial").Field("material", &SkyMaterial::material);
    registry.Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientColor", &Light::ambientColor);
    // Only the settings are listed; the particles, cycle time and playing flags are private
    // running state. A new `seed` counts from the next Play, as the generator is seeded there.
    registry.Register<ParticleEffect>("ParticleEffect")
        .Field("playOnEnable", &ParticleEffect::playOnEnable)
        .Field("loop", &ParticleEffect::loop)
        .Field("duration", &ParticleEffect::duration)
        .Field("burstCount", &ParticleEffect::burstCount)
        .Field("emissionRate", &ParticleEffect::emissionRate)
        .Field("startLifetime", &ParticleEffect::startLifetime)
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("spreadAngle", &ParticleEffect::spreadAngle)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSize", &ParticleEffect::endSize)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("endColor", &ParticleEffect::endColor)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("seed", &ParticleEffect::seed)
        .Field("sprite", &ParticleEffect::sprite);
}

}  // namespace engine
