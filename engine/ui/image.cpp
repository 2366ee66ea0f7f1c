/*
 * Builds an image's mesh from its type and fill amount: a full quad, a cropped quad, a fan of
 * triangles around the centre, or nothing. Texture coordinates are cropped along with the shape,
 * so a partial fill hides part of the picture instead of squeezing it. For the fan, BuildRadial
 * lists angles across the sweep, EdgePoint turns each into a point on the rectangle's edge, and
 * UvOf gives that point its texture coordinates.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/float_math.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// A rectangle with no width or height gets coordinate 0 on that axis instead of a division by
// zero.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

// Texture coordinates of a local point of `area`.
Vector2 UvOf(const Rect& area, Vector2 point) {
    return {SafeDivide(point.x - area.x, area.width), SafeDivide(point.y - area.y, area.height)};
}

// Where the line from the centre at `degrees` (clockwise from straight up) leaves the rectangle.
Vector2 EdgePoint(const Rect& area, float degrees) {
    const float radians = degrees * kDegToRad;
    const Vector2 direction{std::sin(radians), std::cos(radians)};
    // Each reach is the distance to a side along one axis, and the nearer one is the exit. In a
    // 200 by 100 rectangle at 90 degrees, reachX is 100 and reachY is infinite, so the point lies
    // 100 right of the centre.
    const float reachX = std::abs(direction.x) > 1e-6f ? area.width * 0.5f / std::abs(direction.x) : INFINITY;
    const float reachY =
        std::abs(direction.y) > 1e-6f ? area.height * 0.5f / std::abs(direction.y) : INFINITY;
    return area.Center() + direction * std::min(reachX, reachY);
}

}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
    SetVerticesDirty();
}

void Image::BuildMesh(UiMesh& mesh) {
    const RectTransform* rectangle = Rectangle();
    if (!rectangle) {
        return;
    }
    const Rect area = rectangle->GetRect();
    // A full fill takes the plain quad whatever the method, so the methods below deal only with
    // partial fills.
    if (type == ImageType::Simple || fillAmount_ >= 1.0f) {
        AddQuad(mesh, area, {0, 0, 1, 1});
        return;
    }
    if (fillAmount_ <= 0.0f) {
        return;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const float width = area.width * fillAmount_;
            // With width 200, amount 0.25 and origin 1, the quad is 50 wide, starts at XMax - 50
            // and spans u from 0.75 to 1. Any origin other than 1 fills from the left.
            const float x = fillOrigin == 1 ? area.XMax() - width : area.XMin();
            AddQuad(mesh, {x, area.y, width, area.height},
                    {fillOrigin == 1 ? 1 - fillAmount_ : 0, 0, fillAmount_, 1});
            break;
        }
        case FillMethod::Vertical: {
            const float height = area.height * fillAmount_;
            const float y = fillOrigin == 1 ? area.YMax() - height : area.YMin();
            AddQuad(mesh, {area.x, y, area.width, height},
                    {0, fillOrigin == 1 ? 1 - fillAmount_ : 0, 1, fillAmount_});
            break;
        }
        case FillMethod::Radial360:
            BuildRadial(mesh, area);
            break;
    }
}

void Image::BuildRadial(UiMesh& mesh, const Rect& area) const {
    static constexpr float kOriginDegrees[] = {180, 90, 0, 270};  // bottom, right, top, left
    const float start = kOriginDegrees[std::clamp(fillOrigin, 0, 3)];
    const float sweep = fillAmount_ * 360.0f * (fillClockwise ? 1.0f : -1.0f);

    // Sample the sweep finely, plus exactly at the corners it passes, so the fan follows the edges.
    std::vector<float> offsets;
    // A fill of 0.25 sweeps 90 degrees in 9 steps, giving 10 samples with both ends included. The
    // minimum of 1 keeps the division below defined.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 10.0f)));
    for (int i = 0; i <= steps; ++i) {
        offsets.push_back(sweep * static_cast<float>(i) / static_cast<float>(steps));
    }
    const float halfWidth = area.width * 0.5f;
    const float halfHeight = area.height * 0.5f;
    for (const Vector2 corner : {Vector2{halfWidth, halfHeight}, Vector2{halfWidth, -halfHeight},
                                 Vector2{-halfWidth, -halfHeight}, Vector2{-halfWidth, halfHeight}}) {
        const float cornerDegrees = std::atan2(corner.x, corner.y) * kRadToDeg;
        // Adding 720 keeps the value positive for fmod. From start 180, a corner at 135 degrees is
        // 315 degrees away clockwise, or -45 the other way.
        float offset = std::fmod(cornerDegrees - start + 720.0f, 360.0f);
        if (!fillClockwise) {
            offset -= 360.0f;
        }
        if (std::abs(offset) < std::abs(sweep)) {
            offsets.push_back(offset);
        }
    }
    // Counterclockwise offsets are negative, so sorting by size makes the fan run outward from the
    // start in either direction.
    std::sort(offsets.begin(), offsets.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });

    const Vector2 centre = area.Center();
    const int hub = mesh.AddVertex({{centre.x, centre.y, 0}, color, UvOf(area, centre)});
    int previous = -1;
    for (const float offset : offsets) {
        const Vector2 point = EdgePoint(area, start + offset);
        const int index = mesh.AddVertex({{point.x, point.y, 0}, color, UvOf(area, point)});
        if (previous >= 0) {
            mesh.AddTriangle(hub, previous, index);
        }
        previous = index;
    }
}

}  // namespace engine
