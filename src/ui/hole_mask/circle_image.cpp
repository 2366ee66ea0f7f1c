/*
 * Builds a disc or ring as a triangle mesh and tests pointer positions against the same outline.
 * BuildMesh walks the circle in equal steps, adds the vertices and also records the edge points in
 * two member lists. IsRaycastLocationValid turns the screen point into local space and counts
 * crossings against those lists, so its answer reflects the last build and not settings changed
 * since.
 */
#include "src/ui/hole_mask/circle_image.h"

#include <cmath>
#include <cstddef>

#include "engine/math/float_math.h"
#include "engine/math/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"

namespace {

constexpr float kFullTurn = 6.2831855f;

}  // namespace

void CircleImage::Update() {
    if (const engine::RectTransform* rectangle = Rectangle()) {
        // With the pivot in the middle the outer radius is half the width, so this limit keeps the
        // inner radius from going below 0.
        thickness = engine::Clamp(thickness, 0.0f, rectangle->GetRect().width * 0.5f);
    }
}

void CircleImage::BuildMesh(engine::UiMesh& mesh) {
    mesh.Clear();
    // Emptied before the early return, so a shape that draws nothing leaves no old edge for the
    // hit test.
    innerVertices.clear();
    outterVertices.clear();
    const engine::RectTransform* rectangle = Rectangle();
    // Rounds down: 30 segments at 0.99 give 29.7, so 29 points.
    const int count = static_cast<int>(static_cast<float>(segements) * fillPercent);
    // Without a segment there is nothing to draw, and the closing triangles would name missing vertices.
    if (!rectangle || count <= 0) {
        return;
    }
    const float step = kFullTurn / static_cast<float>(segements);
    const engine::Rect area = rectangle->GetRect();
    // Only the horizontal pivot and the width count: pivot 0.5 and width 200 give a radius of 100,
    // whatever the height.
    const float outerRadius = rectangle->Pivot().x * area.width;
    const float innerRadius = outerRadius - thickness;

    // Texture coordinates span the sprite's whole texture, or collapse to 0 without one.
    const engine::Vector2 uvMax = overrideSprite() ? engine::Vector2{1, 1} : engine::Vector2{};
    const engine::Vector2 uvCentre = uvMax * 0.5f;
    // Maps local positions around the centre to texture coordinates: with width 200, x = -100
    // gives -100 / 200 + 0.5 = 0 and x = 100 gives 1. The checks avoid dividing by an empty
    // rectangle's size.
    const engine::Vector2 uvScale{area.width > 0 ? uvMax.x / area.width : 0,
                                  area.height > 0 ? uvMax.y / area.height : 0};
    const auto addVertex = [&](engine::Vector2 at) {
        return mesh.AddVertex(
            {{at.x, at.y, 0}, color, {at.x * uvScale.x + uvCentre.x, at.y * uvScale.y + uvCentre.y}});
    };
    // Only a full circle joins its last point to its first; a partial one stays open.
    const bool closed = fillPercent == 1.0f;

    float angle = 0;
    if (fill) {
        addVertex({0, 0});
        for (int i = 0; i < count; ++i, angle += step) {
            const engine::Vector2 outer{std::cos(angle) * outerRadius, std::sin(angle) * outerRadius};
            addVertex(outer);
            outterVertices.push_back({outer.x, outer.y, 0});
        }
        // Vertex 0 is the centre and the rim starts at 1. The condition amounts to v < count, so
        // 30 points make 29 triangles and the closing one makes 30.
        for (int v = 1; 3 * (v - 1) < 3 * count - 3; ++v) {
            mesh.AddTriangle(v, 0, v + 1);
        }
        if (closed) {
            mesh.AddTriangle(count, 0, 1);
        }
        return;
    }
    for (int i = 0; i < count; ++i, angle += step) {
        const float cos = std::cos(angle);
        const float sin = std::sin(angle);
        const engine::Vector2 inner{cos * innerRadius, sin * innerRadius};
        const engine::Vector2 outer{cos * outerRadius, sin * outerRadius};
        // Inner before outer: the triangles below rely on even indices being inner and odd ones
        // outer.
        addVertex(inner);
        innerVertices.push_back({inner.x, inner.y, 0});
        addVertex(outer);
        outterVertices.push_back({outer.x, outer.y, 0});
    }
    // Each pass joins two neighbouring point pairs with two triangles. The condition amounts to v
    // < 2 * count - 2, so 30 points give v = 0 to 56, which is 29 quads.
    for (int v = 0; 3 * v < 6 * count - 6; v += 2) {
        mesh.AddTriangle(v + 1, v, v + 3);
        mesh.AddTriangle(v, v + 2, v + 3);
    }
    if (closed) {
        const int n = 2 * count;
        // Here n - 2 and n - 1 are the last inner and outer vertices, joined to the first pair, 0
        // and 1.
        mesh.AddTriangle(n - 1, n - 2, 1);
        mesh.AddTriangle(n - 2, 0, 1);
    }
}

bool CircleImage::IsRaycastLocationValid(engine::Vector2 screenPoint,
                                         const engine::Camera* eventCamera) const {
    if (!overrideSprite()) {
        return true;
    }
    const engine::RectTransform* rectangle = Rectangle();
    engine::Vector2 local;
    if (!rectangle ||
        !engine::ScreenPointToLocalPointInRectangle(*rectangle, screenPoint, eventCamera, local)) {
        return false;
    }
    return Contains(local, outterVertices, innerVertices);
}

bool CircleImage::Contains(engine::Vector2 p, const std::vector<engine::Vector3>& outterVertices,
                           const std::vector<engine::Vector3>& innerVertices) {
    // One count runs through both edges: a point in the hole of a full ring crosses each once,
    // making 2, which is even and so a miss.
    int crossNumber = 0;
    RayCrossing(p, innerVertices, crossNumber);
    RayCrossing(p, outterVertices, crossNumber);
    return crossNumber % 2 == 1;
}

void CircleImage::RayCrossing(engine::Vector2 p, const std::vector<engine::Vector3>& vertices,
                              int& crossNumber) {
    const std::size_t count = vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Vector3& start = vertices[i];
        const engine::Vector3& end = vertices[(i + 1) % count];
        // Each edge includes its lower end but not its upper one, so a corner shared by two rising
        // edges counts once. A horizontal edge never passes, which keeps the division below from
        // having a zero divisor.
        const bool straddles = (start.y <= p.y && p.y < end.y) || (end.y <= p.y && p.y < start.y);
        if (straddles && p.x < start.x + (end.x - start.x) * (p.y - start.y) / (end.y - start.y)) {
            ++crossNumber;
        }
    }
}
