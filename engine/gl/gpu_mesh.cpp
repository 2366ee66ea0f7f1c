/*
 * Uploads meshes and streams loose triangles for drawing. Each class records its attribute layout
 * in a vertex array once, in its constructor, so that a draw has only to bind that array. GpuMesh
 * takes attributes 0 to 2 from its own vertices and 3 to 7 from the shared instance buffer, whose
 * owner must keep it alive and filled.
 */
#include "engine/gl/gpu_mesh.h"

#include <cstddef>

namespace engine::gl {
namespace {

// GL takes an offset into the bound buffer in the form of a pointer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data, GLuint instanceBuffer)
    : vertexArray_(MakeVertexArray()),
      vertices_(MakeBuffer()),
      indices_(MakeBuffer()),
      indexCount_(static_cast<GLsizei>(data.indices.size())) {
    BindVertexArray(vertexArray_.Id());
    BindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
    BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    EnableVertexAttribArray(1);
    VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    EnableVertexAttribArray(2);
    VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));

    // Each attribute keeps the buffer bound when its pointer is set, so this switch leaves 0 to 2
    // on the mesh's own vertices.
    BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // An attribute holds at most four floats, so the matrix takes four of them: column 2 is
    // attribute 5, 32 bytes into the model.
    for (GLuint column = 0; column < 4; ++column) {
        EnableVertexAttribArray(3 + column);
        VertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            Offset(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
        // Divisor 1 steps the attribute once per instance instead of once per vertex.
        VertexAttribDivisor(3 + column, 1);
    }
    EnableVertexAttribArray(7);
    VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(offsetof(MeshInstance, color)));
    VertexAttribDivisor(7, 1);

    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound.
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
    BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
    BindVertexArray(0);
}

void GpuMesh::DrawInstances(GLsizei count) const {
    BindVertexArray(vertexArray_.Id());
    DrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

FlatStream::FlatStream() : vertexArray_(MakeVertexArray()), buffer_(MakeBuffer()) {
    BindVertexArray(vertexArray_.Id());
    BindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), Offset(offsetof(FlatVertex, position)));
    EnableVertexAttribArray(1);
    VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), Offset(offsetof(FlatVertex, uv)));
    EnableVertexAttribArray(2);
    VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), Offset(offsetof(FlatVertex, color)));
    BindVertexArray(0);
}

void FlatStream::Draw(const FlatVertex* vertices, GLsizei count) const {
    BindVertexArray(vertexArray_.Id());
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, and BufferData writes to
    // whatever is bound there.
    BindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * static_cast<GLsizeiptr>(sizeof(FlatVertex)),
               vertices, GL_STREAM_DRAW);
    DrawArrays(GL_TRIANGLES, 0, count);
}

}  // namespace engine::gl
