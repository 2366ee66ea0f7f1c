#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/gpu_mesh.h"
#include "engine/gl/render_stats.h"
#include "engine/gl/render_target.h"
#include "engine/gl/shader_program.h"
#include "engine/gl/texture_cache.h"
#include "engine/render/gui.h"
#include "engine/render/screen_capture.h"

namespace engine {

class Camera;
struct Material;
class RenderTexture;
class Scene;

namespace gl {
class Font;
struct UiDraw;
struct WorldItem;
}  // namespace gl

struct RendererSettings {
    // The TrueType font of every text; empty: gl::Font::FindDefault. Without a usable font texts are
    // not drawn (with one warning).
    std::filesystem::path fontFile;
    // Leaves out of each camera's pass what lies wholly outside its view. Off only to measure what
    // culling saves.
    bool cullToView = true;
    // Draws into the context's own framebuffer (which must have a depth buffer) rather than into a
    // picture of its own; Present then has nothing to do, and read-backs read that framebuffer.
    bool drawToScreen = false;
};

// Draws a scene with OpenGL 3.3 core into a picture of its own, which can be shown (Present), read
// back (ReadPixels) or saved (WritePng). Needs a current context whose entry points gl::Load filled;
// every call must be made with that context current.
//
// Per frame: cameras in rising depth, each clearing its part of the picture (or of its render texture,
// whose pixels are read back into it) to its colour or the sky's and drawing the world, a sky picture
// behind its opaque things; then every canvas;
// then the immediate-mode labels of the scene's GUI behaviours; then the screen captures asked for
// (ScreenCapture) are written.
class Renderer {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::unique_ptr<Renderer> Create(const RendererSettings& settings, std::string& error);

    explicit Renderer(Token);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Sides below one pixel count as one.
    void Render(Scene& scene, int width, int height);
    // Copies the last frame to the context's own framebuffer, stretched to `width` x `height`.
    void Present(int width, int height) const;
    // The last frame in RGBA, rows top to bottom; empty before the first.
    std::vector<std::uint8_t> ReadPixels() const;
    // The last frame in RGBA, rows bottom to top, into `rows` (whose storage is reused); empty before the
    // first. The cheapest read-back, for captures.
    void ReadRowsBottomUp(std::vector<std::uint8_t>& rows) const;
    // Written with light compression (see PngWriteOptions::fast).
    bool WritePng(const std::filesystem::path& file, std::string& error) const;

    int Width() const { return frame_ ? frame_->Width() : 0; }
    int Height() const { return frame_ ? frame_->Height() : 0; }
    const RenderStats& Stats() const { return stats_; }
    // The labels of the last frame's immediate-mode pass.
    const Gui& LastGui() const { return gui_; }

private:
    struct TargetEntry {
        std::weak_ptr<RenderTexture> texture;
        std::unique_ptr<gl::RenderTarget> target;
    };

    bool Init(const RendererSettings& settings, std::string& error);
    void RenderCamera(const Scene& scene, Camera& camera);
    gl::RenderTarget& TargetFor(const std::shared_ptr<RenderTexture>& texture);
    // Clears the camera's area; returns the sky material whose picture then fills what the world leaves
    // uncovered, or null.
    const Material* ClearView(const Scene& scene, const Camera& camera);
    // `sky`, when given, is drawn after the opaque items and before the transparent ones.
    void DrawWorld(std::vector<gl::WorldItem>& items, const Matrix4x4& viewProjection, const Material* sky);
    void DrawSky(const Material& sky);
    void DrawUi(const std::vector<gl::UiDraw>& draws);
    void DrawFlat(const std::vector<gl::FlatVertex>& vertices, unsigned texture);
    void SetLight(const Scene& scene);
    // Makes the copy of one picture not drawn yet, of the scene (an inactive panel's, a level's still
    // hidden parts') or read by the game ahead of building what shows it, so that the frame that first
    // shows them does not pay for all at once.
    void UploadAhead(const Scene& scene);
    void WriteCaptures() const;

    std::unique_ptr<gl::ShaderProgram> meshProgram_;
    std::unique_ptr<gl::ShaderProgram> flatProgram_;
    gl::BufferHandle instances_;
    // By PrimitiveMesh value, then MeshDetail.
    std::vector<std::array<std::unique_ptr<gl::GpuMesh>, gl::kMeshDetailCount>> meshes_;
    std::unique_ptr<gl::FlatStream> flat_;
    std::unique_ptr<gl::TextureCache> textures_;
    std::unique_ptr<gl::Font> font_;
    std::unique_ptr<gl::RenderTarget> frame_;
    std::map<const RenderTexture*, TargetEntry> targets_;
    Gui gui_;
    RenderStats stats_;
    bool cullToView_ = true;
    bool drawToScreen_ = false;
    int objectsUploadedFor_ = -1;          // the scene's object count when nothing was left to upload ahead
    std::size_t assetsUploadedFor_ = 0;    // and the asset catalog's additions
    ScreenCapture::Writer captureWriter_;  // screen captures are taken while a renderer lives
};

}  // namespace engine
