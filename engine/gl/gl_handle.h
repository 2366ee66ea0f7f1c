/*
 * Move-only owners for GL object names, so that each object is deleted once. The Make functions
 * create a name and wrap it; the Delete functions fit GL's calls to the shape Handle needs.
 * Creating and deleting both need loaded entry points and the right context current.
 */
#pragma once

#include <utility>

#include "engine/gl/gl_api.h"

namespace engine::gl {

// Owns one GL object name and deletes it with `Delete` (a function taking the name).
template <void (*Delete)(GLuint)>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { Reset(); }
    // The source is left with 0, so its destructor deletes nothing.
    Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset() {
        // The zero check also lets an empty handle be destroyed before Load has filled the entry
        // points.
        if (id_ != 0) {
            Delete(id_);
            id_ = 0;
        }
    }

private:
    GLuint id_ = 0;
};

// A template argument must be fixed at compile time, and the GL entry points are pointers filled
// at run time, so these wrappers stand between.
inline void DeleteBuffer(GLuint id) {
    DeleteBuffers(1, &id);
}
inline void DeleteVertexArray(GLuint id) {
    DeleteVertexArrays(1, &id);
}
inline void DeleteTexture(GLuint id) {
    DeleteTextures(1, &id);
}
inline void DeleteFramebuffer(GLuint id) {
    DeleteFramebuffers(1, &id);
}
inline void DeleteRenderbuffer(GLuint id) {
    DeleteRenderbuffers(1, &id);
}
inline void DeleteProgramObject(GLuint id) {
    DeleteProgram(id);
}

using BufferHandle = Handle<DeleteBuffer>;
using VertexArrayHandle = Handle<DeleteVertexArray>;
using TextureHandle = Handle<DeleteTexture>;
using FramebufferHandle = Handle<DeleteFramebuffer>;
using RenderbufferHandle = Handle<DeleteRenderbuffer>;
using ProgramHandle = Handle<DeleteProgramObject>;

inline BufferHandle MakeBuffer() {
    GLuint id = 0;
    GenBuffers(1, &id);
    return BufferHandle(id);
}
inline VertexArrayHandle MakeVertexArray() {
    GLuint id = 0;
    GenVertexArrays(1, &id);
    return VertexArrayHandle(id);
}
inline TextureHandle MakeTexture() {
    GLuint id = 0;
    GenTextures(1, &id);
    return TextureHandle(id);
}

}  // namespace engine::gl
