#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct UiVertex {
    Vector3 position;  // in the rectangle's local space (origin at the pivot)
    Color color = Color::White();
    Vector2 uv;
};

// The triangles an interface graphic draws, built anew whenever the graphic changes.
class UiMesh {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    // Returns the index of the new vertex.
    int AddVertex(const UiVertex& vertex) {
        vertices_.push_back(vertex);
        return static_cast<int>(vertices_.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    // Three vertex indices per triangle.
    const std::vector<int>& Indices() const { return indices_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }

private:
    std::vector<UiVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
