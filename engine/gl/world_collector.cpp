#include "engine/gl/world_collector.h"

#include <algorithm>
#include <cmath>

#include "engine/gl/font.h"
#include "engine/gl/text_builder.h"
#include "engine/gl/texture_cache.h"
#include "engine/gl/view_frustum.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine::gl {
namespace {

constexpr std::string_view kUnlitShader = "unlit";
// 3D text is rasterised at this many atlas pixels per unit of font size, sharp enough up close.
constexpr int kTextPixelsPerFontSize = 4;

// Signed z in camera space. DetailFor counts on larger values being farther in front of the
// camera.
float DepthOf(const WorldView& view, const Vector3& world) {
    return view.worldToCamera.MultiplyPoint3x4(world).z;
}

// How far from its axis a round shape's facets cut its curve, in local units: across the axis of a
// cylinder, whose sides are straight along it; every way for a sphere and a capsule, whose caps curve
// along the axis too.
Vector3 CurveHalfExtent(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Cylinder ? Vector3{0.5f, 0.0f, 0.5f} : Vector3{0.5f, 0.5f, 0.5f};
}

// How a placed shape's box stands towards the view: the scale along each local axis, how far its
// corners reach from its centre, and the depth of that centre.
struct Placement {
    Vector3 scale;
    float reach = 0;
    float depth = 0;
};

Placement PlacementOf(const WorldView& view, const Matrix4x4& localToWorld, const Vector3& halfExtent) {
    const auto column = [&](int c) {
        return Vector3{localToWorld(0, c), localToWorld(1, c), localToWorld(2, c)};
    };
    Placement placement;
    placement.scale = {column(0).Magnitude(), column(1).Magnitude(), column(2).Magnitude()};
    placement.reach = Vector3{placement.scale.x * halfExtent.x, placement.scale.y * halfExtent.y,
                              placement.scale.z * halfExtent.z}
                          .Magnitude();
    placement.depth = DepthOf(view, column(3));
    return placement;
}

// The detail whose facets stay within about a pixel of the shape's true outline on screen: by the
// radius of its curve there, taken at the distance of its box's nearest possible point, so that a long
// shape pointing at the camera is judged by its near end.
MeshDetail DetailFor(const WorldView& view, PrimitiveMesh mesh, const Placement& placement) {
    if (!IsRound(mesh)) {
        return MeshDetail::Full;
    }
    const Vector3& scale = placement.scale;
    const Vector3 curve = CurveHalfExtent(mesh);
    const float radius = std::max({scale.x * curve.x, scale.y * curve.y, scale.z * curve.z});
    float pixels = radius * view.pixelsPerUnit;
    if (!view.orthographic) {
        const float nearest = placement.depth - placement.reach;
        if (nearest <= 0.0f) {
            return MeshDetail::Full;  // around or just in front of the camera
        }
        pixels /= nearest;
    }
    if (pixels < kRoughBelowPixels) {
        return MeshDetail::Rough;
    }
    return pixels < kCoarseBelowPixels ? MeshDetail::Coarse : MeshDetail::Full;
}

// A solid whose inside is never seen from outside.
bool IsClosed(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Cube || mesh == PrimitiveMesh::Slab || IsRound(mesh);
}

// Negative for a mirroring placement, which turns the faces' winding round.
float Determinant3x3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Whether the box of a shape reaches a tenth of the view's height from its centre on screen, or the
// camera stands within its reach.
bool IsLargeOnScreen(const WorldView& view, const Placement& placement) {
    float pixels = placement.reach * view.pixelsPerUnit;
    if (!view.orthographic) {
        if (placement.depth <= placement.reach) {
            return true;
        }
        pixels /= placement.depth;
    }
    return pixels >= view.heightPixels * 0.1f;
}

bool MaySee(const WorldView& view, const Matrix4x4& localToWorld, const Vector3& halfExtent) {
    return !view.frustum || view.frustum->MaySee(localToWorld, halfExtent);
}

// Whether any glyph of a laid-out block placed by `toWorld` may be seen.
bool MaySee(const WorldView& view, const Matrix4x4& toWorld, const TextBlock& block) {
    if (!view.frustum) {
        return true;
    }
    Rect bounds = block.quads.front().area;
    for (const auto* quads : {&block.quads, &block.outlines}) {
        for (const TextQuad& quad : *quads) {
            bounds = Rect::MinMax(
                std::min(bounds.XMin(), quad.area.XMin()), std::min(bounds.YMin(), quad.area.YMin()),
                std::max(bounds.XMax(), quad.area.XMax()), std::max(bounds.YMax(), quad.area.YMax()));
        }
    }
    const Vector2 centre = bounds.Center();
    return view.frustum->MaySee(toWorld * Matrix4x4::Translate({centre.x, centre.y, 0}),
                                {bounds.width * 0.5f, bounds.height * 0.5f, 0.0f});
}

void AddMeshes(const Scene& scene, const WorldView& view, TextureCache& textures,
               std::vector<WorldItem>& items) {
    for (const MeshRenderer* renderer : scene.FindComponents<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled()) {
            continue;
        }
        const Transform& transform = renderer->GetTransform();
        const Matrix4x4 localToWorld = transform.LocalToWorld();
        const Vector3 halfExtent = PrimitiveHalfExtent(renderer->mesh);
        if (!MaySee(view, localToWorld, halfExtent)) {
            continue;
        }
        const Material* material = renderer->material.get();
        WorldItem item;
        item.instance = {localToWorld, renderer->EffectiveColor()};
        item.queue = material ? material->renderQueue : Material::kDefaultRenderQueue;
        item.transparent = item.queue >= kTransparentQueue || item.instance.color.a < 1.0f;
        if (item.transparent && item.instance.color.a <= 0.0f) {
            continue;  // blended at alpha 0 (without depth writes) it would leave every pixel as it was
        }
        item.cullBackFaces =
            !item.transparent && IsClosed(renderer->mesh) && Determinant3x3(localToWorld) > 0.0f;
        const Placement placement = PlacementOf(view, localToWorld, halfExtent);
        item.backdrop = !item.transparent && IsLargeOnScreen(view, placement);
        item.depth = DepthOf(view, transform.Position());
        item.mesh = static_cast<int>(renderer->mesh);
        item.detail = static_cast<int>(DetailFor(view, renderer->mesh, placement));
        item.texture = material ? textures.Get(material->texture) : textures.White();
        item.lit = !material || material->shader != kUnlitShader;
        items.push_back(std::move(item));
    }
}

void AddSprites(const Scene& scene, const WorldView& view, TextureCache& textures,
                std::vector<WorldItem>& items) {
    for (const SpriteRenderer* renderer : scene.FindComponents<SpriteRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->sprite) {
            continue;
        }
        const Vector2 size = renderer->Size();
        const Transform& transform = renderer->GetTransform();
        const Vector3 scale{size.x * (renderer->flipX ? -1.0f : 1.0f),
                            size.y * (renderer->flipY ? -1.0f : 1.0f), 1.0f};
        const Matrix4x4 localToWorld = transform.LocalToWorld() * Matrix4x4::Scale(scale);
        if (!MaySee(view, localToWorld, PrimitiveHalfExtent(PrimitiveMesh::Quad))) {
            continue;
        }
        if (renderer->color.a <= 0.0f) {
            continue;
        }
        WorldItem item;
        item.instance = {localToWorld, renderer->color};
        item.queue = kDefaultTransparentQueue;
        item.transparent = true;
        item.depth = DepthOf(view, transform.Position());
        item.mesh = static_cast<int>(PrimitiveMesh::Quad);
        item.texture = textures.Get(renderer->sprite);
        items.push_back(std::move(item));
    }
}

void AddQuad(std::vector<FlatVertex>& out, const Matrix4x4& toWorld, const Rect& area, const Rect& uv,
             Color color) {
    const FlatVertex corners[4] = {
        {toWorld.MultiplyPoint3x4({area.XMin(), area.YMin(), 0}), {uv.XMin(), uv.YMin()}, color},
        {toWorld.MultiplyPoint3x4({area.XMax(), area.YMin(), 0}), {uv.XMax(), uv.YMin()}, color},
        {toWorld.MultiplyPoint3x4({area.XMax(), area.YMax(), 0}), {uv.XMax(), uv.YMax()}, color},
        {toWorld.MultiplyPoint3x4({area.XMin(), area.YMax(), 0}), {uv.XMin(), uv.YMax()}, color},
    };
    // Two triangles without indices, so the corners on the shared diagonal, 2 and 0, are written
    // twice. Both triangles wind the same way.
    out.insert(out.end(), {corners[0], corners[1], corners[2], corners[2], corners[3], corners[0]});
}

void AddTexts(const Scene& scene, const WorldView& view, TextureCache& textures, Font& font,
              std::vector<WorldItem>& items) {
    for (const TextMesh* label : scene.FindComponents<TextMesh>()) {
        const bool outlined = label->outlineWidth > 0.0f && label->outlineColor.a > 0.0f;
        if (!label->IsActiveAndEnabled() || label->text.empty() || !(label->LineHeight() > 0.0f) ||
            (label->color.a <= 0.0f && !outlined)) {
            continue;
        }
        GlyphAtlas& atlas = font.AtlasFor(label->fontSize * kTextPixelsPerFontSize);
        // The outline's width is a share of the line, so in the atlas's pixels a share of its line.
        const TextBlock block =
            LayoutText(atlas, label->text, label->LineHeight() / atlas.LineHeight(), label->alignment,
                       outlined ? label->outlineWidth * atlas.LineHeight() : 0.0f);
        const Vector2 corner = AnchoredCorner(label->anchor, block.size, {});
        const Transform& transform = label->GetTransform();
        const Matrix4x4 toWorld = transform.LocalToWorld() * Matrix4x4::Translate({corner.x, corner.y, 0});
        if (block.quads.empty() || !MaySee(view, toWorld, block)) {
            continue;
        }
        WorldItem item;
        item.queue = kDefaultTransparentQueue;
        item.transparent = true;
        item.depth = DepthOf(view, transform.Position());
        item.texture = textures.Atlas(atlas);
        // Every outline first, so that no glyph's outline covers its neighbour's middle.
        for (const TextQuad& quad : block.outlines) {
            AddQuad(item.vertices, toWorld, quad.area, quad.uv, label->outlineColor);
        }
        for (const TextQuad& quad : block.quads) {
            AddQuad(item.vertices, toWorld, quad.area, quad.uv, label->color);
        }
        if (!item.vertices.empty()) {
            items.push_back(std::move(item));
        }
    }
}

void AddParticles(const Scene& scene, const WorldView& view, TextureCache& textures,
                  std::vector<WorldItem>& items) {
    for (const ParticleEffect* effect : scene.FindComponents<ParticleEffect>()) {
        if (!effect->IsActiveAndEnabled() || effect->Particles().empty()) {
            continue;
        }
        if (view.frustum) {
            Vector3 low = effect->Particles().front().position;
            Vector3 high = low;
            float largest = 0.0f;
            for (const Particle& particle : effect->Particles()) {
                low = Vector3::Min(low, particle.position);
                high = Vector3::Max(high, particle.position);
                largest = std::max(largest, effect->SizeAt(particle));
            }
            const Vector3 margin = Vector3::One() * (largest * 0.5f);
            if (!view.frustum->MaySeeWorldBox((low + high) * 0.5f, (high - low) * 0.5f + margin)) {
                continue;
            }
        }
        WorldItem item;
        item.queue = kDefaultTransparentQueue;
        item.transparent = true;
        item.depth = DepthOf(view, effect->GetTransform().Position());
        item.texture = effect->sprite ? textures.Get(effect->sprite) : textures.Dot();
        for (const Particle& particle : effect->Particles()) {
            const float half = effect->SizeAt(particle) * 0.5f;
            const Vector3 across = view.right * half;
            const Vector3 up = view.up * half;
            const Color color = effect->ColorAt(particle);
            if (color.a <= 0.0f) {
                continue;
            }
            const FlatVertex a{particle.position - across - up, {0, 0}, color};
            const FlatVertex b{particle.position + across - up, {1, 0}, color};
            const FlatVertex c{particle.position + across + up, {1, 1}, color};
            const FlatVertex d{particle.position - across + up, {0, 1}, color};
            item.vertices.insert(item.vertices.end(), {a, b, c, c, d, a});
        }
        if (!item.vertices.empty()) {
            items.push_back(std::move(item));
        }
    }
}

}  // namespace

// Appends without clearing, so a caller that reuses the list must empty it first.
void CollectWorld(const Scene& scene, const WorldView& view, TextureCache& textures, Font* font,
                  std::vector<WorldItem>& items) {
    AddMeshes(scene, view, textures, items);
    AddSprites(scene, view, textures, items);
    if (font) {
        AddTexts(scene, view, textures, *font, items);
    }
    AddParticles(scene, view, textures, items);
}

}  // namespace engine::gl
