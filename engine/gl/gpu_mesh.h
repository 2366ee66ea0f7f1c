#pragma once

#include "engine/gl/gl_handle.h"
#include "engine/gl/primitive_meshes.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"

namespace engine::gl {

// What each drawn copy of a mesh carries: where it is and its colour.
struct MeshInstance {
    Matrix4x4 model;
    Color color;
};

// A mesh uploaded once, drawn in instances whose data is read from `instanceBuffer` (shared by every
// mesh, refilled before each draw).
class GpuMesh {
public:
    GpuMesh(const MeshData& data, GLuint instanceBuffer);

    void DrawInstances(GLsizei count) const;
    int TriangleCount() const { return indexCount_ / 3; }

private:
    VertexArrayHandle vertexArray_;
    BufferHandle vertices_;
    BufferHandle indices_;
    GLsizei indexCount_ = 0;
};

// A stream of ready-made triangles: one buffer refilled for every draw.
struct FlatVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

class FlatStream {
public:
    FlatStream();

    void Draw(const FlatVertex* vertices, GLsizei count) const;

private:
    VertexArrayHandle vertexArray_;
    BufferHandle buffer_;
};

}  // namespace engine::gl
