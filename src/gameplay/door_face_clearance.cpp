/*
 * Compares rectangles in screen pixels to decide which hovering objects must fade, and moves their
 * alpha a step per frame. Start gathers doors, followers and the runner; LateUpdate then asks
 * DoorFaces for the rectangles to keep readable and Hoverers for the objects to test against them.
 * Both sides go through the same path: Projector turns world points into pixels, ScreenBox grows a
 * rectangle round them, and Drawn supplies an object's renderers and particles. The _allClear flag
 * carries over between frames, so that fading back in goes on after the last face has gone.
 */
#include "src/gameplay/door_face_clearance.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/time/time.h"
#include "src/gameplay/buy_door.h"
#include "src/gameplay/follow.h"
#include "src/gameplay/level_parts.h"
#include "src/gameplay/player_controller.h"

namespace {

// About how wide a glyph of the labels' font is, in lines.
constexpr float kGlyphWidth = 0.6f;

// World to screen pixels through one camera, its matrices worked out once (as WorldToScreenPoint would
// on every call).
class Projector {
public:
    explicit Projector(const engine::Camera& camera)
        : view_(camera.WorldToCameraMatrix()),
          projection_(camera.ProjectionMatrix()),
          rect_(camera.PixelRect()) {}

    // x, y in pixels and z the depth in front of the camera.
    engine::Vector3 Project(const engine::Vector3& world) const {
        const engine::Vector3 viewPoint = view_.MultiplyPoint3x4(world);
        const engine::Vector3 ndc = projection_.MultiplyPoint(viewPoint);
        // Maps the -1 to 1 range onto the camera's pixel rectangle: with rect_.x 0 and rect_.width
        // 1080, an ndc.x of 0.5 lands at 810. Depth comes from the view point, because its sign
        // tells front from behind.
        return {rect_.x + (ndc.x + 1.0f) * 0.5f * rect_.width, rect_.y + (ndc.y + 1.0f) * 0.5f * rect_.height,
                viewPoint.z};
    }

private:
    engine::Matrix4x4 view_;
    engine::Matrix4x4 projection_;
    engine::Rect rect_;
};

// The smallest screen rectangle round the points that lie in front of the camera.
class ScreenBox {
public:
    // Keeps a reference, so the projector must outlive the box.
    explicit ScreenBox(const Projector& projector) : projector_(projector) {}

    void Add(const engine::Vector3& world) {
        const engine::Vector3 screen = projector_.Project(world);
        // A box partly behind the camera is thus bounded by its front corners alone; projecting
        // the others would put them at misleading places.
        if (screen.z <= 0) {
            return;  // behind the camera
        }
        xMin_ = std::min(xMin_, screen.x);
        yMin_ = std::min(yMin_, screen.y);
        xMax_ = std::max(xMax_, screen.x);
        yMax_ = std::max(yMax_, screen.y);
    }
    // The corners of a box of half sizes `half` round `centre` in the space of `transform`.
    void AddBox(const engine::Transform& transform, const engine::Vector3& centre,
                const engine::Vector3& half) {
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the index pick the signs: corner 5 (binary 101) gives +x, -y,
            // +z.
            const engine::Vector3 offset((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                         (corner & 4) ? half.z : -half.z);
            // The offset is applied before the transform, so the object's rotation and scale shape
            // the rectangle.
            Add(transform.TransformPoint(centre + offset));
        }
    }
    void AddWorldCube(const engine::Vector3& centre, float half) {
        for (int corner = 0; corner < 8; ++corner) {
            Add(centre + engine::Vector3((corner & 1) ? half : -half, (corner & 2) ? half : -half,
                                         (corner & 4) ? half : -half));
        }
    }
    engine::Rect Bounds() const {
        // With no point added the limits are still inverted, which is how an empty box is told
        // from a real one.
        return xMin_ > xMax_ ? engine::Rect{} : engine::Rect::MinMax(xMin_, yMin_, xMax_, yMax_);
    }

private:
    const Projector& projector_;
    // Starting inverted lets the first point set all four limits without a special case.
    float xMin_ = std::numeric_limits<float>::max();
    float yMin_ = std::numeric_limits<float>::max();
    float xMax_ = std::numeric_limits<float>::lowest();
    float yMax_ = std::numeric_limits<float>::lowest();
};

// What one object draws: its renderers and particle effects, gathered once for all that is asked of them.
struct Drawn {
    explicit Drawn(const engine::SceneObject& object)
        : meshes(object.GetComponentsInChildren<engine::MeshRenderer>()),
          effects(object.GetComponentsInChildren<engine::ParticleEffect>()) {}

    engine::Rect ScreenBounds(const Projector& projector) const {
        ScreenBox box(projector);
        for (const engine::MeshRenderer* renderer : meshes) {
            if (renderer->IsEnabled()) {
                box.AddBox(renderer->GetTransform(), engine::Vector3::Zero(),
                           engine::PrimitiveHalfExtent(renderer->mesh));
            }
        }
        for (const engine::ParticleEffect* effect : effects) {
            if (!effect->IsEnabled()) {
                continue;
            }
            for (const engine::Particle& particle : effect->Particles()) {
                // Particle positions are taken as world positions, hence no transform here; the
                // size is a full width, so half of it goes to each side.
                box.AddWorldCube(particle.position, effect->SizeAt(particle) * 0.5f);
            }
        }
        return box.Bounds();
    }
    // The most see-through part speaks for the whole object, disabled parts included; an object
    // without parts counts as opaque.
    float Opacity() const {
        float alpha = 1.0f;
        for (const engine::MeshRenderer* renderer : meshes) {
            alpha = std::min(alpha, renderer->color.a);
        }
        for (const engine::ParticleEffect* effect : effects) {
            alpha = std::min(alpha, effect->tint.a);
        }
        return alpha;
    }
    // Gives all parts the same alpha, so the next Opacity call reads back exactly this value.
    void SetOpacity(float alpha) const {
        for (engine::MeshRenderer* renderer : meshes) {
            renderer->color.a = alpha;
        }
        for (engine::ParticleEffect* effect : effects) {
            effect->tint.a = alpha;
        }
    }

    std::vector<engine::MeshRenderer*> meshes;
    std::vector<engine::ParticleEffect*> effects;
};

}  // namespace

engine::Rect DoorFaceClearance::ScreenBounds(const engine::SceneObject& object) {
    const engine::Camera* camera = engine::Camera::Main();
    return camera ? Drawn(object).ScreenBounds(Projector(*camera)) : engine::Rect{};
}

float DoorFaceClearance::OpacityOf(const engine::SceneObject& object) {
    return Drawn(object).Opacity();
}

std::vector<engine::Rect> DoorFaceClearance::DoorFaces() const {
    std::vector<engine::Rect> faces;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        return faces;
    }
    const Projector projector(*camera);
    for (const engine::Ref<BuyDoor>& door : _doors) {
        if (!door || !door->Object().ActiveInHierarchy()) {
            continue;
        }
        const float z = door->GetTransform().Position().z;
        // World z itself serves as the distance ahead: a door at 30 still counts, one at 0 or
        // behind does not.
        if (z <= 0 || z > kLookAhead) {
            continue;
        }
        ScreenBox box(projector);
        if (const engine::SpriteRenderer* picture = door->ui.Get(); picture && picture->IsEnabled()) {
            const engine::Vector2 size = picture->Size();
            // A flat box: with a half depth of 0 its eight corners fall together in pairs.
            box.AddBox(picture->GetTransform(), engine::Vector3::Zero(), {size.x / 2, size.y / 2, 0});
        }
        if (const engine::TextMesh* price = door->priceText.Get(); price && !price->text.empty()) {
            const float line = price->LineHeight();
            // An estimate from the character count: four characters at a line height of 0.5 give
            // 0.6 * 0.5 * 4 = 1.2 units.
            const float width = kGlyphWidth * line * static_cast<float>(price->text.size());
            box.AddBox(price->GetTransform(), engine::Vector3::Zero(), {width / 2, line / 2, 0});
        }
        // Picture and price share one rectangle; a door with neither in front of the camera adds
        // no face.
        if (const engine::Rect face = box.Bounds(); face.width > 0 && face.height > 0) {
            faces.push_back(face);
        }
    }
    return faces;
}

void DoorFaceClearance::Start() {
    for (BuyDoor* door : CurrentLevelParts<BuyDoor>()) {
        _doors.emplace_back(door);
    }
    for (Follow* follow : CurrentLevelParts<Follow>()) {
        _followers.emplace_back(&follow->Object());
    }
    const std::vector<PlayerController*> runners = CurrentLevelParts<PlayerController>();
    _runner = runners.empty() ? nullptr : runners.front();
}

// Built anew on request, since bubbles come and go as children of the runner, while followers are
// a fixed list filtered by activity.
std::vector<engine::SceneObject*> DoorFaceClearance::Hoverers() const {
    std::vector<engine::SceneObject*> hoverers;
    for (const engine::Ref<engine::SceneObject>& follower : _followers) {
        if (follower && follower->ActiveInHierarchy()) {
            hoverers.push_back(follower.Get());
        }
    }
    // The emotion bubbles: effects taken from their pools onto the runner itself.
    if (_runner) {
        const engine::Transform& runner = _runner->GetTransform();
        for (int i = 0; i < runner.ChildCount(); ++i) {
            engine::SceneObject& child = runner.GetChild(i)->Object();
            if (child.ActiveSelf() && child.GetComponent<engine::ParticleEffect>()) {
                hoverers.push_back(&child);
            }
        }
    }
    return hoverers;
}

void DoorFaceClearance::LateUpdate() {
    const std::vector<engine::Rect> faces = DoorFaces();
    // Having no faces is not enough to stop: a hoverer still faded must first be brought back to
    // full opacity.
    if (faces.empty() && _allClear) {
        return;  // nothing to read and nothing see-through: no work
    }
    bool allClear = true;
    // The full way between clearAlpha and 1 takes fadeSeconds: with 0.15 for both and a frame of
    // 1/60 s, the step is about 0.094, nine frames in all. The floor avoids dividing by zero and
    // makes a zero fade practically instant.
    const float step = (1.0f - clearAlpha) * engine::Time::DeltaTime() / std::max(fadeSeconds, 1e-3f);
    const engine::Camera* camera = engine::Camera::Main();
    // Built once for all hoverers. Without a camera DoorFaces is empty too, so whatever is faded
    // heads back to opaque.
    const std::optional<Projector> projector =
        camera ? std::optional<Projector>(std::in_place, *camera) : std::nullopt;
    for (const engine::SceneObject* hoverer : Hoverers()) {
        const Drawn drawn(*hoverer);
        const engine::Rect bounds = projector ? drawn.ScreenBounds(*projector) : engine::Rect{};
        const bool inTheWay = std::any_of(faces.begin(), faces.end(), [&bounds](const engine::Rect& face) {
            return face.Overlaps(bounds);
        });
        const float current = drawn.Opacity();
        const float target = inTheWay ? clearAlpha : 1.0f;
        // Clamping to the target prevents overshoot and lands on it exactly: from 0.95 with a step
        // of 0.094 the result is 1, not 1.044. The equality tests below depend on that.
        const float next =
            current < target ? std::min(target, current + step) : std::max(target, current - step);
        if (next != current) {
            drawn.SetOpacity(next);
        }
        allClear = allClear && next == 1.0f;
    }
    _allClear = allClear;
}
