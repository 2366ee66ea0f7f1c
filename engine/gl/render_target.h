#pragma once

#include <cstdint>
#include <vector>

#include "engine/gl/gl_handle.h"

namespace engine::gl {

// A picture drawn into: an RGBA colour texture with a depth buffer, or the context's own framebuffer.
class RenderTarget {
public:
    RenderTarget(int width, int height);
    // The context's own framebuffer, `width` x `height`, which must have a depth buffer.
    static RenderTarget Screen(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsScreen() const { return framebuffer_.Id() == 0; }
    void Bind() const;
    GLuint Framebuffer() const { return framebuffer_.Id(); }
    // RGBA rows top to bottom.
    std::vector<std::uint8_t> ReadPixels() const;
    // RGBA rows bottom to top, as GL keeps them, into `rows` (whose storage is reused).
    void ReadRowsBottomUp(std::vector<std::uint8_t>& rows) const;

private:
    struct ScreenTag {};
    RenderTarget(ScreenTag, int width, int height) : width_(width), height_(height) {}

    int width_;
    int height_;
    FramebufferHandle framebuffer_;
    TextureHandle color_;
    RenderbufferHandle depth_;
};

}  // namespace engine::gl
