/*
 * Flattens canvas trees and immediate-mode labels into lists of coloured, textured triangles, with
 * positions already transformed on the CPU. CollectUi sorts the canvases and gives each a
 * CanvasWriter, which walks the object tree and turns graphics and texts into vertices; CollectGui
 * feeds labels straight to the writer's text step. Both append to the caller's draw list without
 * clearing it. Order in that list is the painting order, so new triangles may join only the last
 * draw, and only when texture and matrix both match.
 */
#include "engine/gl/ui_collector.h"

#include <algorithm>
#include <cmath>

#include "engine/gl/font.h"
#include "engine/gl/text_builder.h"
#include "engine/gl/texture_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::gl {
namespace {

// How much a button darkens its graphics while held down, and how it fades them while switched off.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// The disabled state is tested before the pressed one, so a button switched off while held shows
// the disabled tint. An object without an active button gets white, which leaves its colours
// unchanged when multiplied.
Color TintOf(const SceneObject& object) {
    const auto* button = object.GetComponent<Button>();
    if (!button || !button->IsActiveAndEnabled()) {
        return Color::White();
    }
    if (!button->interactable) {
        return kDisabledTint;
    }
    const EventSystem* events = EventSystem::Current();
    return events && events->PressedButton() == button ? kPressedTint : Color::White();
}

// Holds references to the texture cache and the draw list, so both must outlive the writer. The
// view-projection is fixed for its lifetime, hence one writer for each canvas.
class CanvasWriter {
public:
    CanvasWriter(const Matrix4x4& viewProjection, TextureCache& textures, Font* font, bool overlay,
                 float pixelsPerUnit, std::vector<UiDraw>& draws)
        : viewProjection_(viewProjection),
          textures_(textures),
          font_(font),
          overlay_(overlay),
          pixelsPerUnit_(pixelsPerUnit),
          draws_(draws) {}

    // Depth-first: an object's own graphics go out before its children's, so children paint over
    // parents. An inactive object ends the walk for its whole subtree, while a disabled graphic is
    // skipped alone.
    void Walk(const Transform& transform, const Canvas& canvas) {
        const SceneObject& object = transform.Object();
        if (!object.ActiveInHierarchy()) {
            return;
        }
        // The starting canvas meets itself here on the first call, hence the comparison. A
        // disabled nested canvas also stops the walk, and since CollectUi drops it, nothing
        // beneath it is drawn by this canvas.
        if (const auto* nested = object.GetComponent<Canvas>(); nested && nested != &canvas) {
            return;  // drawn on its own turn
        }
        const Color tint = TintOf(object);
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->IsActiveAndEnabled()) {
                continue;
            }
            if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                AddText(*text, tint);
            } else {
                AddMesh(*graphic, tint);
            }
        }
        // The tint is not handed down; each child works out its own.
        for (int i = 0; i < transform.ChildCount(); ++i) {
            Walk(*transform.GetChild(i), canvas);
        }
    }

    // Glyphs of `text` in `area` of the space `toWorld` maps from, `unitsPerPixel` units for each pixel.
    void AddTextBlock(const std::string& text, int fontSize, TextAnchor anchor, const Rect& area,
                      const Matrix4x4& toWorld, float unitsPerPixel, Color color) {
        if (!font_ || text.empty() || fontSize <= 0) {
            return;
        }
        // The glyph size in screen pixels picks the atlas, while the layout stays in local units.
        // With font size 20 and 0.5 units per pixel, a 40-pixel atlas is asked for; if it has that
        // size, scale is 0.5 and toWorld enlarges the glyphs back to 40 pixels.
        const float pixels = static_cast<float>(fontSize) / unitsPerPixel;
        GlyphAtlas& atlas = font_->AtlasFor(static_cast<int>(std::lround(pixels)));
        // Divides by the atlas's actual size rather than the requested one, so rounding changes
        // sharpness but not the laid-out size.
        const float scale = static_cast<float>(fontSize) / static_cast<float>(atlas.PixelSize());
        const TextBlock block = LayoutText(atlas, text, scale, AlignmentOf(anchor));
        const Vector2 corner = AnchoredCorner(anchor, block.size, area);
        std::vector<FlatVertex>& out = Target(textures_.Atlas(atlas));
        for (const TextQuad& quad : block.quads) {
            const Rect at{quad.area.x + corner.x, quad.area.y + corner.y, quad.area.width, quad.area.height};
            AddQuad(out, toWorld, at, quad.uv, color);
        }
    }

private:
    static void AddQuad(std::vector<FlatVertex>& out, const Matrix4x4& toWorld, const Rect& area,
                        const Rect& uv, Color color) {
        const FlatVertex a{
            toWorld.MultiplyPoint3x4({area.XMin(), area.YMin(), 0}), {uv.XMin(), uv.YMin()}, color};
        const FlatVertex b{
            toWorld.MultiplyPoint3x4({area.XMax(), area.YMin(), 0}), {uv.XMax(), uv.YMin()}, color};
        const FlatVertex c{
            toWorld.MultiplyPoint3x4({area.XMax(), area.YMax(), 0}), {uv.XMax(), uv.YMax()}, color};
        const FlatVertex d{
            toWorld.MultiplyPoint3x4({area.XMin(), area.YMax(), 0}), {uv.XMin(), uv.YMax()}, color};
        // Two triangles sharing the diagonal from a to c, wound the same way; corners repeat
        // because draws carry no indices.
        out.insert(out.end(), {a, b, c, c, d, a});
    }

    // The reference points into the last element of the draw list, so it is valid only until
    // another draw is pushed. Textures in the order A, B, A give three draws, as merging the two
    // A's would change what covers what.
    std::vector<FlatVertex>& Target(unsigned texture) {
        if (draws_.empty() || draws_.back().texture != texture || !SameMatrix(draws_.back().viewProjection)) {
            draws_.push_back({viewProjection_, texture, {}});
        }
        return draws_.back().vertices;
    }

    // Exact comparison: matrices differing by the slightest rounding get separate draws.
    bool SameMatrix(const Matrix4x4& other) const {
        return std::equal(std::begin(other.m), std::end(other.m), std::begin(viewProjection_.m));
    }

    void AddMesh(Graphic& graphic, Color tint) {
        const UiMesh& mesh = graphic.Mesh();
        if (mesh.Indices().empty()) {
            return;
        }
        const auto* image = dynamic_cast<const Image*>(&graphic);
        // Without a sprite the white texel is used, so the vertex colours show as they are.
        std::vector<FlatVertex>& out =
            Target(image && image->sprite ? textures_.Get(image->sprite) : textures_.White());
        const Matrix4x4& toWorld = graphic.GetTransform().LocalToWorld();
        const std::vector<UiVertex>& vertices = mesh.Vertices();
        const std::vector<int>& indices = mesh.Indices();
        // Leftover indices that do not fill a triangle are ignored: seven indices give two
        // triangles.
        for (std::size_t first = 0; first + 3 <= indices.size(); first += 3) {
            const int corners[3] = {indices[first], indices[first + 1], indices[first + 2]};
            // Must come before the alpha test below, which already reads vertices through these
            // indices.
            if (std::any_of(std::begin(corners), std::end(corners),
                            [&](int index) { return index < 0 || index >= mesh.VertexCount(); })) {
                continue;  // a custom mesh with a bad index draws the rest of itself
            }
            // A triangle clear at every corner, blended, leaves every pixel as it was: a full-screen
            // overlay faded out costs nothing.
            if (std::all_of(std::begin(corners), std::end(corners), [&](int index) {
                    return vertices[static_cast<std::size_t>(index)].color.a * tint.a <= 0.0f;
                })) {
                continue;
            }
            for (const int index : corners) {
                const UiVertex& vertex = vertices[static_cast<std::size_t>(index)];
                out.push_back({toWorld.MultiplyPoint3x4(vertex.position), vertex.uv, vertex.color * tint});
            }
        }
    }

    void AddText(const Text& text, Color tint) {
        const RectTransform* rectangle = text.Rectangle();
        if (!rectangle) {
            return;
        }
        // Rasterise at about the size the text covers on screen, so that it stays sharp at any scale. On an
        // overlay the transform's scale is pixels per unit; elsewhere the canvas scale is the best guess.
        const float pixelsPerUnit = overlay_ ? rectangle->LossyScale().x : pixelsPerUnit_;
        // The absolute value copes with mirrored scales, and the floor keeps a zero scale from
        // dividing by zero: units per pixel never exceed 1000.
        const float unitsPerPixel = 1.0f / std::max(std::abs(pixelsPerUnit), 1e-3f);
        AddTextBlock(text.text, text.fontSize, text.alignment, rectangle->GetRect(),
                     rectangle->LocalToWorld(), unitsPerPixel, text.color * tint);
    }

    Matrix4x4 viewProjection_;
    TextureCache& textures_;
    Font* font_;
    bool overlay_;
    float pixelsPerUnit_;
    std::vector<UiDraw>& draws_;
};

}  // namespace

void CollectUi(const Scene& scene, const UiCameraLookup& cameras, TextureCache& textures, Font* font,
               std::vector<UiDraw>& draws) {
    std::vector<Canvas*> canvases = scene.FindComponents<Canvas>();
    std::erase_if(canvases, [](const Canvas* canvas) { return !canvas->IsActiveAndEnabled(); });
    // Stable, so canvases of equal sorting order keep the order in which the scene returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        // Done before the camera, scale factor and transforms are read for this canvas.
        canvas->RefreshScreenRect();
        const Camera* camera = canvas->EventCamera();
        CanvasWriter writer(cameras.ViewProjectionOf(camera), textures, font, camera == nullptr,
                            canvas->ScaleFactor(), draws);
        writer.Walk(canvas->GetTransform(), *canvas);
    }
}

void CollectGui(const Gui& gui, const Matrix4x4& overlay, int height, TextureCache& textures, Font& font,
                std::vector<UiDraw>& draws) {
    // The overlay flag and the pixels per unit are read only when walking a canvas's texts, so
    // their values here have no effect on labels.
    CanvasWriter writer(overlay, textures, &font, false, 1.0f, draws);
    // On a 1080-pixel screen, a label at y 10 with height 20 gets its bottom edge at 1080 - 10 -
    // 20 = 1050.
    for (const GuiLabel& label : gui.Labels()) {
        // GUI rectangles count from the top; the screen from the bottom.
        const Rect area{label.area.x, static_cast<float>(height) - label.area.y - label.area.height,
                        label.area.width, label.area.height};
        writer.AddTextBlock(label.text, label.style.fontSize, label.style.alignment, area,
                            Matrix4x4::Identity(), 1.0f, label.style.textColor);
    }
}

}  // namespace engine::gl
