/*
 * Allocates an offscreen picture, a texture for colour plus a depth and stencil renderbuffer, and
 * reads finished pixels back to memory. A target made by Screen has no GL objects: its framebuffer
 * id stays 0, so Bind and the reads address the context's own framebuffer through the same code.
 */
#include "engine/gl/render_target.h"

#include <algorithm>

namespace engine::gl {

RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height), color_(MakeTexture()) {
    GLuint id = 0;
    GenFramebuffers(1, &id);
    framebuffer_ = FramebufferHandle(id);
    GenRenderbuffers(1, &id);
    depth_ = RenderbufferHandle(id);

    BindTexture(GL_TEXTURE_2D, color_.Id());
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter needs mipmaps; with this single level the texture would be
    // incomplete and could not be sampled.
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    BindRenderbuffer(GL_RENDERBUFFER, depth_.Id());
    RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);

    BindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.Id(), 0);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.Id());
    BindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTarget RenderTarget::Screen(int width, int height) {
    return RenderTarget(ScreenTag{}, width, height);
}

void RenderTarget::Bind() const {
    BindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
}

void RenderTarget::ReadRowsBottomUp(std::vector<std::uint8_t>& rows) const {
    rows.resize(static_cast<std::size_t>(width_) * 4 * static_cast<std::size_t>(height_));
    BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.Id());
    // Rows must be packed without gaps to fit the buffer: an alignment of 8 would pad a 3 pixel
    // row from 12 to 16 bytes.
    PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp;
    ReadRowsBottomUp(bottomUp);
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height_; ++y) {
        // With a height of 3, row 0 goes to row 2 and row 1 stays.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
    }
    return topDown;
}

}  // namespace engine::gl
