/*
 * Draws a scene into one frame picture: the world through each active camera, then the UI and GUI
 * over the whole of it. Create builds the programs, meshes and caches once; Render then runs per
 * frame and sorts cameras so that those with a target texture go first. For each camera the view
 * is cleared, the visible things are collected, sorted and drawn in batches, and a textured sky is
 * slipped in between opaque and transparent ones. The steps share GL state such as the scissor
 * area, depth mask and bound program, so their order matters. Present and the read methods use the
 * frame that the last Render left.
 */
#include "engine/gl/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/png.h"
#include "engine/gl/draw_list.h"
#include "engine/gl/font.h"
#include "engine/gl/shaders.h"
#include "engine/gl/ui_collector.h"
#include "engine/gl/view_frustum.h"
#include "engine/gl/world_collector.h"
#include "engine/log/log.h"
#include "engine/math/float_math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sky_material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// Overlay canvases may stack children in front of or behind their plane; keep them all in the clip range.
constexpr float kOverlayDepth = 100000.0f;

// Clamps the edges of the viewport rather than its size, so a part hanging outside the picture is
// cut off: x from -0.25 to 0.5 on 800 pixels becomes 0 to 400. The final max keeps a reversed
// viewport at zero size instead of a negative one, which RenderCamera then skips.
Rect PixelRectIn(const Camera& camera, int width, int height) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const Rect& v = camera.viewport;
    const float x0 = std::clamp(v.x, 0.0f, 1.0f) * w;
    const float y0 = std::clamp(v.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(v.XMax(), 0.0f, 1.0f) * w;
    const float y1 = std::clamp(v.YMax(), 0.0f, 1.0f) * h;
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// The camera's projection for the area it draws in here, which may differ from the platform's screen.
Matrix4x4 ProjectionFor(const Camera& camera, const Rect& area) {
    // An area without height would divide by zero, so it counts as square.
    const float aspect = area.height > 0.0f ? area.width / area.height : 1.0f;
    if (camera.orthographic) {
        // orthographicSize is half the visible height: with size 5 in an area of 1600 x 800 the
        // view reaches 10 units to each side.
        const float halfWidth = camera.orthographicSize * aspect;
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -camera.orthographicSize, camera.orthographicSize,
                                camera.nearClipPlane, camera.farClipPlane);
    }
    return Matrix4x4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
}

// Sets the scissor box along with the viewport because glClear ignores the viewport: without it, a
// camera covering half of the picture would clear the other half too.
void SetArea(const Rect& area) {
    const auto x = static_cast<GLint>(std::lround(area.x));
    const auto y = static_cast<GLint>(std::lround(area.y));
    const auto w = static_cast<GLsizei>(std::lround(area.width));
    const auto h = static_cast<GLsizei>(std::lround(area.height));
    gl::Viewport(x, y, w, h);
    gl::Scissor(x, y, w, h);
}

// The first enabled sky wins. Null makes ClearView fall back to the camera's own clear colour.
const SkyMaterial* SkyOf(const Scene& scene) {
    for (const SkyMaterial* sky : scene.FindComponents<SkyMaterial>()) {
        if (sky->IsEnabled()) {
            return sky;
        }
    }
    return nullptr;
}

// Gives the UI the matrix for a camera, or, for null, one that maps a unit to a pixel with the
// origin at the bottom left of the frame.
class FrameCameras final : public gl::UiCameraLookup {
public:
    FrameCameras(int width, int height) : width_(width), height_(height) {}

    Matrix4x4 ViewProjectionOf(const Camera* camera) const override {
        if (!camera) {
            return Matrix4x4::Ortho(0, static_cast<float>(width_), 0, static_cast<float>(height_),
                                    -kOverlayDepth, kOverlayDepth);
        }
        return ProjectionFor(*camera, PixelRectIn(*camera, width_, height_)) * camera->WorldToCameraMatrix();
    }

private:
    int width_;
    int height_;
};

}  // namespace

// Returns null with `error` filled on failure. The entry points have to be loaded for the current
// context beforehand, since Init calls GL straight away.
std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings, std::string& error) {
    if (!gl::Loaded()) {
        error = "the OpenGL entry points are not loaded";
        return nullptr;
    }
    auto renderer = std::make_unique<Renderer>(Token{});
    if (!renderer->Init(settings, error)) {
        return nullptr;
    }
    return renderer;
}

Renderer::Renderer(Token) {}

Renderer::~Renderer() = default;

// A shader that does not build ends the set-up, while a missing font only costs the texts and logs
// a warning. Members made before a failure are released when Create drops the renderer.
bool Renderer::Init(const RendererSettings& settings, std::string& error) {
    cullToView_ = settings.cullToView;
    drawToScreen_ = settings.drawToScreen;
    meshProgram_ = gl::ShaderProgram::Build(gl::kMeshVertexShader, gl::kMeshFragmentShader, error);
    if (!meshProgram_) {
        return false;
    }
    flatProgram_ = gl::ShaderProgram::Build(gl::kFlatVertexShader, gl::kFlatFragmentShader, error);
    if (!flatProgram_) {
        return false;
    }
    // Must exist before the meshes, each of which is built with this buffer's id as the source of
    // its instance data.
    instances_ = gl::MakeBuffer();
    // Every named shape, so that a shape added to the list is drawn without further changes here.
    for (const auto& [mesh, name] : EnumNames<PrimitiveMesh>::values) {
        // The enum value is the index into meshes_, which grows to the highest one. A value
        // without a name leaves an empty entry, which DrawWorld skips.
        const auto index = static_cast<std::size_t>(mesh);
        meshes_.resize(std::max(meshes_.size(), index + 1));
        for (const gl::MeshDetail detail : gl::kMeshDetails) {
            meshes_[index][static_cast<std::size_t>(detail)] =
                std::make_unique<gl::GpuMesh>(gl::BuildPrimitive(mesh, detail), instances_.Id());
        }
    }
    flat_ = std::make_unique<gl::FlatStream>();
    textures_ = std::make_unique<gl::TextureCache>();

    // A font named in the settings is taken as it is, without falling back to the default search
    // when it cannot be opened.
    const std::optional<std::filesystem::path> fontFile =
        settings.fontFile.empty() ? gl::Font::FindDefault() : std::optional(settings.fontFile);
    std::string fontError = "no font file was found (set ROOM_RUNNER_FONT)";
    if (fontFile) {
        font_ = gl::Font::Open(*fontFile, fontError);
        fontError = fontFile->string() + " " + fontError;
    }
    if (!font_) {
        LogWarning("Texts are not drawn: " + fontError);
    }

    // A uniform is stored in the program in use, so each has to be made current first. Unit 0 is
    // the one that DrawWorld and DrawFlat bind their textures to.
    for (const auto* program : {meshProgram_.get(), flatProgram_.get()}) {
        program->Use();
        gl::Uniform1i(program->Location("uTexture"), 0);
    }
    return true;
}

// Draws one complete frame and leaves framebuffer 0 bound. With drawToScreen_ the frame is that
// framebuffer already; otherwise it stays offscreen until Present copies it.
void Renderer::Render(Scene& scene, int width, int height) {
    stats_ = {};
    // A size of 0 would give a texture without storage and empty areas, so each side is at least
    // one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!frame_ || frame_->Width() != width || frame_->Height() != height) {
        frame_ = drawToScreen_ ? std::make_unique<gl::RenderTarget>(gl::RenderTarget::Screen(width, height))
                               : std::make_unique<gl::RenderTarget>(width, height);
    }
    textures_->Prune();
    // Targets live as long as the render texture they belong to; the map holds it weakly and so
    // does not keep it alive.
    std::erase_if(targets_, [](const auto& entry) { return entry.second.texture.expired(); });

    // The light is stored in the mesh program once here and serves every camera of the frame.
    SetLight(scene);
    std::vector<Camera*> cameras = scene.FindComponents<Camera>();
    std::erase_if(cameras, [](const Camera* camera) { return !camera->IsActiveAndEnabled(); });

    gl::Enable(GL_SCISSOR_TEST);
    frame_->Bind();
    // Also resets the scissor box, so that the clear below reaches the whole frame.
    SetArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
    // A camera that draws on the whole picture clears all of it: a clear before it would be wasted, and
    // a software rasteriser pays for every pixel it clears.
    const bool covered = std::any_of(cameras.begin(), cameras.end(), [](const Camera* camera) {
        const Rect& v = camera->viewport;
        return !camera->targetTexture && v.x <= 0.0f && v.y <= 0.0f && v.XMax() >= 1.0f && v.YMax() >= 1.0f;
    });
    if (!covered) {
        gl::ClearColor(0, 0, 0, 1);
        // glClear leaves the depth buffer alone while depth writes are off.
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Pictures for render textures first, so that the screen's cameras could show them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Depth counts only within each group: a texture camera of depth 5 still goes before a
        // frame camera of depth -1. Within a group the higher depth is drawn later and so lands on
        // top; equal depths keep the order in which they were found.
        if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) {
            return a->targetTexture != nullptr;
        }
        return a->depth < b->depth;
    });
    for (Camera* camera : cameras) {
        RenderCamera(scene, *camera);
    }

    // The last camera may have left a render texture bound, or a smaller area set.
    frame_->Bind();
    SetArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
    // UI pieces cover each other by their order in the list, not by depth, so the depth the
    // cameras left must not reject them.
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    std::vector<gl::UiDraw> draws;
    CollectUi(scene, FrameCameras(width, height), *textures_, font_.get(), draws);

    gui_.Clear();
    for (GuiBehaviour* behaviour : scene.FindComponents<GuiBehaviour>()) {
        if (behaviour->IsActiveAndEnabled()) {
            behaviour->DrawGui(gui_);
        }
    }
    if (font_) {
        // Goes into the same list after the canvases' pieces. Without a font nothing of the GUI is
        // drawn, though the behaviours' DrawGui has still run.
        CollectGui(gui_, FrameCameras(width, height).ViewProjectionOf(nullptr), height, *textures_, *font_,
                   draws);
    }
    DrawUi(draws);
    UploadAhead(scene);
    // The scissor test would also clip the blit in Present.
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Last, so that the captures include the UI and GUI.
    WriteCaptures();
}

// Uploads at most one picture a call, spreading the cost over frames instead of stalling the one
// in which a picture first shows. With three pictures outstanding, three calls upload one each,
// and the fourth finds none and records the counts that let later calls return at once.
void Renderer::UploadAhead(const Scene& scene) {
    // Looked for again only when objects came or went, or pictures were read, since everything was
    // found uploaded.
    const AssetCatalog* catalog = AssetCatalog::Current();
    const std::size_t additions = catalog ? catalog->Additions() : 0;
    if (scene.ObjectCount() == objectsUploadedFor_ && additions == assetsUploadedFor_) {
        return;
    }
    // Returns true only if it uploaded something, which makes the loops below stop for this frame.
    const auto uploadOne = [this](const std::shared_ptr<Sprite>& sprite) {
        if (!sprite || textures_->Has(sprite)) {
            return false;
        }
        textures_->Get(sprite);
        return true;
    };
    for (const Image* image : scene.FindComponents<Image>(true)) {
        if (uploadOne(image->sprite)) {
            return;
        }
    }
    for (const SpriteRenderer* renderer : scene.FindComponents<SpriteRenderer>(true)) {
        if (uploadOne(renderer->sprite)) {
            return;
        }
    }
    for (const MeshRenderer* renderer : scene.FindComponents<MeshRenderer>(true)) {
        if (renderer->material && uploadOne(renderer->material->texture)) {
            return;
        }
    }
    bool uploaded = false;
    if (catalog) {
        // The walk over the catalog is not broken off: once `uploaded` is true, the short circuit
        // passes over the remaining sprites.
        catalog->ForEachLoaded<Sprite>(
            [&](const std::shared_ptr<Sprite>& sprite) { uploaded = uploaded || uploadOne(sprite); });
    }
    if (uploaded) {
        return;
    }
    // Reached only when nothing was left to upload; an early return above keeps the old counts, so
    // the search goes on next frame.
    objectsUploadedFor_ = scene.ObjectCount();
    assetsUploadedFor_ = additions;
}

// Each request is answered on its own: a failed write is logged and reported to its `done`, if it
// has one, and the next request still runs.
void Renderer::WriteCaptures() const {
    for (ScreenCapture::Request& request : ScreenCapture::TakePending()) {
        const std::filesystem::path file = request.place();
        std::string error;
        const bool written = WritePng(file, error);
        if (!written) {
            LogError("Screen capture " + file.string() + " failed: " + error);
        }
        if (request.done) {
            request.done(written, error);
        }
    }
}

// Keeps one target per texture from frame to frame. The key is only an address, which a new
// texture may take over from a freed one, so the weak pointer is compared as well and a mismatch
// builds a new target. `texture` must not be null.
gl::RenderTarget& Renderer::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
    TargetEntry& entry = targets_[texture.get()];
    if (entry.texture.lock() != texture || !entry.target) {
        entry.texture = texture;
        entry.target = std::make_unique<gl::RenderTarget>(texture->Width(), texture->Height());
    }
    return *entry.target;
}

// Draws the world as one camera sees it, into its render texture if it has one, otherwise into the
// frame.
void Renderer::RenderCamera(const Scene& scene, Camera& camera) {
    const std::shared_ptr<RenderTexture> texture = camera.targetTexture;
    gl::RenderTarget& target = texture ? TargetFor(texture) : *frame_;
    target.Bind();
    const Rect area = PixelRectIn(camera, target.Width(), target.Height());
    // Less than a pixel to draw on: the camera is skipped before it clears anything or is counted.
    if (area.width < 1.0f || area.height < 1.0f) {
        return;
    }
    ++stats_.cameras;
    SetArea(area);
    // A sky with a picture is not drawn yet: it comes back as a material for DrawWorld to place
    // after the opaque things. Null means that the background is already cleared to a colour.
    const Material* sky = ClearView(scene, camera);

    const Transform& transform = camera.GetTransform();
    const Matrix4x4 worldToCamera = camera.WorldToCameraMatrix();
    const Matrix4x4 viewProjection = ProjectionFor(camera, area) * worldToCamera;
    const gl::ViewFrustum frustum(viewProjection);
    // The view keeps a pointer to `frustum`, which therefore has to outlive CollectWorld. Null
    // stands for culling switched off.
    gl::WorldView view{worldToCamera, transform.Right(), transform.Up(), cullToView_ ? &frustum : nullptr};
    view.orthographic = camera.orthographic;
    view.heightPixels = area.height;
    // Pixels that one unit covers, in perspective at a distance of 1. For an area 600 pixels high,
    // an orthographic size of 5 gives 600 / 10 = 60, and a field of view of 90 degrees gives 600 /
    // (2 * tan 45°) = 300.
    view.pixelsPerUnit = camera.orthographic
                             ? area.height / (2.0f * camera.orthographicSize)
                             : area.height / (2.0f * std::tan(camera.fieldOfView * kDegToRad * 0.5f));
    std::vector<gl::WorldItem> items;
    CollectWorld(scene, view, *textures_, font_.get(), items);
    DrawWorld(items, viewProjection, sky);

    if (texture) {
        // Copies the picture back to memory, which waits for the GPU to finish drawing it, so each
        // camera with a texture costs a stall per frame.
        texture->SetPixels(target.ReadPixels());
    }
}

// Has three outcomes: a sky with a texture clears depth only and is returned for drawing; a sky
// material without one gives its plain colour; anything else uses the camera's clearColor. The
// clears stay inside the scissor box that RenderCamera set just before.
const Material* Renderer::ClearView(const Scene& scene, const Camera& camera) {
    const SkyMaterial* sky = camera.clearFlags == CameraClear::Sky ? SkyOf(scene) : nullptr;
    const Material* material = sky ? sky->material.get() : nullptr;
    const Material* picture = material && material->texture ? material : nullptr;
    gl::DepthMask(GL_TRUE);
    if (picture) {
        // The sky picture covers every pixel the world leaves, so only the depth needs clearing.
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        return picture;
    }
    const Color color = material ? material->color : camera.clearColor;
    gl::ClearColor(color.r, color.g, color.b, color.a);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return nullptr;
}

void Renderer::DrawSky(const Material& sky) {
    // The picture fills the view at the far plane, tinted by the material's colour. Drawn after the
    // opaque things, it is shaded only where none of them is: a software rasteriser skips the pixels
    // that fail the depth test before shading them.
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    // The quad lies at depth 1, the value the depth buffer was cleared to, so GL_LESS would reject
    // it everywhere.
    gl::DepthFunc(GL_LEQUAL);
    const Color tint = sky.color;
    const std::vector<gl::FlatVertex> quad = {{{-1, -1, 1}, {0, 0}, tint}, {{1, -1, 1}, {1, 0}, tint},
                                              {{1, 1, 1}, {1, 1}, tint},   {{1, 1, 1}, {1, 1}, tint},
                                              {{-1, 1, 1}, {0, 1}, tint},  {{-1, -1, 1}, {0, 0}, tint}};
    flatProgram_->Use();
    // With the identity matrix the corners from -1 to 1 are clip coordinates already, and fill the
    // viewport whatever the camera.
    flatProgram_->SetMatrix(flatProgram_->Location("uViewProjection"), Matrix4x4::Identity());
    DrawFlat(quad, textures_->Get(sky.texture));
    // World batches expect GL_LESS. Blending, culling and the depth mask are left changed, since
    // DrawWorld sets them again for its next batch or at its end.
    gl::DepthFunc(GL_LESS);
}

// Only the first active light counts. Without one the scene gets white light from straight above
// and the ambient colour of a default Light.
void Renderer::SetLight(const Scene& scene) {
    Vector3 direction{0, -1, 0};
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient = Light().ambientColor;
    for (const Light* light : scene.FindComponents<Light>()) {
        if (light->IsActiveAndEnabled()) {
            direction = light->GetTransform().Forward();
            color = light->color;
            intensity = light->intensity;
            ambient = light->ambientColor;
            break;
        }
    }
    meshProgram_->Use();
    gl::Uniform3f(meshProgram_->Location("uLightDirection"), direction.x, direction.y, direction.z);
    // The intensity is multiplied in here, so the shader gets one colour: a red of 0.5 at
    // intensity 2 arrives as 1.0.
    gl::Uniform3f(meshProgram_->Location("uLightColor"), color.r * intensity, color.g * intensity,
                  color.b * intensity);
    gl::Uniform3f(meshProgram_->Location("uAmbient"), ambient.r, ambient.g, ambient.b);
}

// Draws the collected items batch by batch, reordering `items` on the way. `sky` is null or the
// picture that ClearView left to be drawn.
void Renderer::DrawWorld(std::vector<gl::WorldItem>& items, const Matrix4x4& viewProjection,
                         const Material* sky) {
    // Has to come before the grouping, as a batch is a run of neighbouring items. The sky's place
    // below also relies on opaque items coming first.
    gl::SortForDrawing(items);
    textures_->SyncAtlases();
    meshProgram_->Use();
    // Once is enough for the meshes: the program keeps its uniforms while the flat program is used
    // in between.
    meshProgram_->SetMatrix(meshProgram_->Location("uViewProjection"), viewProjection);
    const GLint lit = meshProgram_->Location("uLit");
    const GLint textured = meshProgram_->Location("uTextured");
    gl::Enable(GL_DEPTH_TEST);
    // Alpha has its own factors so that the picture stays opaque: alpha 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<gl::MeshInstance> instances;
    std::vector<gl::FlatVertex> vertices;
    for (const gl::Batch& batch : gl::GroupBatches(items)) {
        // The first item decides the state for its whole batch: transparency, mesh, detail,
        // culling, lighting and texture.
        const gl::WorldItem& first = items[batch.first];
        // The sky goes in once, before the first transparent batch, so that transparent things
        // blend over it. It must precede the state changes below, because DrawSky alters the same
        // state.
        if (first.transparent && sky) {
            DrawSky(*sky);
            sky = nullptr;
        }
        if (first.transparent) {
            gl::Enable(GL_BLEND);
            // Transparent things are still hidden by nearer opaque ones, but leave no depth
            // themselves, or they would cut out whatever is drawn behind them later.
            gl::DepthMask(GL_FALSE);
        } else {
            gl::Disable(GL_BLEND);
            gl::DepthMask(GL_TRUE);
        }
        gl::ActiveTexture(GL_TEXTURE0);
        // A negative mesh marks an item that brings its own triangles in `vertices`.
        if (first.mesh >= 0) {
            instances.clear();
            for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
                instances.push_back(items[i].instance);
            }
            if (first.cullBackFaces) {
                gl::Enable(GL_CULL_FACE);
            } else {
                gl::Disable(GL_CULL_FACE);
            }
            meshProgram_->Use();
            gl::Uniform1i(lit, first.lit ? 1 : 0);
            gl::Uniform1i(textured, first.texture != textures_->White() ? 1 : 0);
            gl::BindTexture(GL_TEXTURE_2D, first.texture);
            gl::BindBuffer(GL_ARRAY_BUFFER, instances_.Id());
            // Replaces the contents of the buffer all meshes read their instances from, so it has
            // to be filled before each DrawInstances and holds only the current batch.
            gl::BufferData(GL_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(instances.size() * sizeof(gl::MeshInstance)),
                           instances.data(), GL_STREAM_DRAW);
            // A mesh or detail outside the table gives null, and the batch is left out without
            // being counted.
            const gl::GpuMesh* mesh =
                static_cast<std::size_t>(first.mesh) < meshes_.size() && first.detail >= 0 &&
                        first.detail < gl::kMeshDetailCount
                    ? meshes_[static_cast<std::size_t>(first.mesh)][static_cast<std::size_t>(first.detail)]
                          .get()
                    : nullptr;
            if (!mesh) {
                continue;
            }
            mesh->DrawInstances(static_cast<GLsizei>(instances.size()));
            ++stats_.drawCalls;
            // Counted for all copies: 50 cubes of 12 triangles add 600, but only one draw call.
            stats_.triangles += mesh->TriangleCount() * static_cast<int>(instances.size());
            stats_.meshInstances += static_cast<int>(instances.size());
        } else {
            // Flat triangles are visible from both sides.
            gl::Disable(GL_CULL_FACE);
            vertices.clear();
            for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
                vertices.insert(vertices.end(), items[i].vertices.begin(), items[i].vertices.end());
            }
            flatProgram_->Use();
            // Set for each batch: the sky, drawn between them, has a matrix of its own.
            flatProgram_->SetMatrix(flatProgram_->Location("uViewProjection"), viewProjection);
            DrawFlat(vertices, first.texture);
        }
    }
    // No transparent batch came up, so the sky is still waiting.
    if (sky) {
        DrawSky(*sky);
    }
    // The UI's triangles must not be culled, and the next clear needs depth writes on.
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
}

// Draws in list order, later pieces over earlier ones. It relies on Render having switched the
// depth test off and blending on.
void Renderer::DrawUi(const std::vector<gl::UiDraw>& draws) {
    textures_->SyncAtlases();
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    flatProgram_->Use();
    const GLint location = flatProgram_->Location("uViewProjection");
    for (const gl::UiDraw& draw : draws) {
        // Set for each draw, since canvases may be seen through different cameras.
        flatProgram_->SetMatrix(location, draw.viewProjection);
        DrawFlat(draw.vertices, draw.texture);
    }
}

// The caller must have the flat program in use with its matrix set. Vertices come three to a
// triangle, so the sky's 6 count as 2; an empty list makes no draw call and is not counted.
void Renderer::DrawFlat(const std::vector<gl::FlatVertex>& vertices, unsigned texture) {
    if (vertices.empty()) {
        return;
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    flat_->Draw(vertices.data(), static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(vertices.size() / 3);
}

// Copies the offscreen frame to the context's framebuffer, scaled if the sizes differ. Does
// nothing before the first Render, or when the frame was drawn there directly.
void Renderer::Present(int width, int height) const {
    if (!frame_ || frame_->IsScreen()) {
        return;
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frame_->Framebuffer());
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Colour only: GL does not allow linear filtering when depth is copied.
    gl::BlitFramebuffer(0, 0, frame_->Width(), frame_->Height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Empty until something has been rendered.
std::vector<std::uint8_t> Renderer::ReadPixels() const {
    return frame_ ? frame_->ReadPixels() : std::vector<std::uint8_t>{};
}

void Renderer::ReadRowsBottomUp(std::vector<std::uint8_t>& rows) const {
    if (!frame_) {
        // Emptied so that a reused buffer does not pass off an older picture as this one.
        rows.clear();
        return;
    }
    frame_->ReadRowsBottomUp(rows);
}

bool Renderer::WritePng(const std::filesystem::path& file, std::string& error) const {
    if (!frame_) {
        error = "nothing has been rendered yet";
        return false;
    }
    std::vector<std::uint8_t> rows;
    frame_->ReadRowsBottomUp(rows);
    // The rows go out as GL keeps them, with bottomUp telling the writer their order, which saves
    // the flipped copy ReadPixels makes. The `engine::` is needed because this method's own name
    // hides the free function.
    return engine::WritePng(file, frame_->Width(), frame_->Height(), rows, error,
                            {.fast = true, .bottomUp = true});
}

}  // namespace engine
