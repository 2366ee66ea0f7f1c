#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "src/ui/hole_mask/base_image.h"

// A filled disc or a ring of `thickness` centred on the pivot, whole or the share `fillPercent` of it,
// counter-clockwise from +x. With a sprite it catches the pointer only on the drawn shape; without one,
// on its whole rectangle.
class CircleImage : public BaseImage {
public:
    float fillPercent = 1;
    bool fill = true;
    // Kept within 0 to half the rectangle's width.
    float thickness = 5;
    std::int32_t segements = 30;
    // The inner and outer edges of the last build, in the rectangle's local space; the hit test reads
    // them. A disc has no inner edge.
    std::vector<engine::Vector3> innerVertices;
    std::vector<engine::Vector3> outterVertices;

    // Rebuilds the shape from the current settings.
    void UpdateInfo() { SetVerticesDirty(); }

    void BuildMesh(engine::UiMesh& mesh) override;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint,
                                const engine::Camera* eventCamera) const override;

protected:
    void Update() override;
    // Brings the built shape up to date once the frame's changes are in, as drawing would, so that the
    // hit test matches what is shown even when nothing draws.
    void LateUpdate() override { Mesh(); }

private:
    // Odd crossings of the ray from `p` towards +x through both edges: inside the outer and outside
    // the inner one.
    static bool Contains(engine::Vector2 p, const std::vector<engine::Vector3>& outterVertices,
                         const std::vector<engine::Vector3>& innerVertices);
    // Counts the edges of the closed polygon `vertices` that the ray from `p` towards +x crosses.
    static void RayCrossing(engine::Vector2 p, const std::vector<engine::Vector3>& vertices,
                            int& crossNumber);
};
