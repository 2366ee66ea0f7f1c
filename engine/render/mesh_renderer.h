#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "engine/assets/material.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/scene/behaviour.h"
#include "engine/templates/enum_names.h"

namespace engine {

// The built-in shapes, in local units, centred on the object's origin:
//   Cube 1 x 1 x 1; Sphere of diameter 1; Cylinder and Capsule of diameter 1 and height 2 along y;
//   Plane 10 x 10 in x-z facing +y; Quad 1 x 1 in x-y facing -z (towards a camera that looks along +z);
//   Slab 1 x 0.1 x 1, a flat box lying in x-z (a bill, a plate: flat even where only uniform scale is set).
enum class PrimitiveMesh { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Slab };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::pair<PrimitiveMesh, std::string_view> values[] = {
        {PrimitiveMesh::Cube, "Cube"},         {PrimitiveMesh::Sphere, "Sphere"},
        {PrimitiveMesh::Cylinder, "Cylinder"}, {PrimitiveMesh::Capsule, "Capsule"},
        {PrimitiveMesh::Plane, "Plane"},       {PrimitiveMesh::Quad, "Quad"},
        {PrimitiveMesh::Slab, "Slab"}};
};

// Half the size of the box around a built-in shape (every shape is centred on its origin).
constexpr Vector3 PrimitiveHalfExtent(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cylinder:
        case PrimitiveMesh::Capsule:
            return {0.5f, 1.0f, 0.5f};
        case PrimitiveMesh::Plane:
            return {5.0f, 0.0f, 5.0f};
        case PrimitiveMesh::Quad:
            return {0.5f, 0.5f, 0.0f};
        case PrimitiveMesh::Slab:
            return {0.5f, 0.05f, 0.5f};
        case PrimitiveMesh::Cube:
        case PrimitiveMesh::Sphere:
            break;
    }
    return {0.5f, 0.5f, 0.5f};
}

// Draws one primitive shape with a material. Disabled, it is not drawn.
class MeshRenderer final : public Behaviour {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    // Shared with every renderer of the same key: recolouring it recolours them all.
    std::shared_ptr<Material> material;
    // Tints this renderer alone, on top of the material's colour.
    Color color = Color::White();

    // What is drawn: the material's colour times the tint (the tint alone without a material).
    Color EffectiveColor() const { return material ? material->color * color : color; }
};

}  // namespace engine
