/*
 * Renders small scenes and checks the frame pixel by pixel, or by the renderer's counts. Each test
 * puts objects into the fixture's scene, steps and renders one or more frames, and samples places
 * where only the thing under test can show. Covered are the sky, blending, text and its outlines,
 * batching, render textures, the interface and screen captures. Most tests clear to a solid
 * colour, so that whatever differs from it was drawn. The last test looks at the environment of
 * the test run instead of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/file_bytes.h"
#include "engine/assets/png.h"
#include "engine/assets/sprite.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/render/gui.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/gl/gl_fixture.h"

namespace gl_test {
namespace {

using engine::Color;
using engine::PrimitiveMesh;
using ::testing::Not;

const Color kSky{0.2f, 0.4f, 0.8f, 1.0f};
// What a frame holds where no camera has drawn, and the background that the pixel counts below
// compare with.
const Pixel kBlack{0, 0, 0, 255};

class RendererTest : public GlFixture {
protected:
    // Adds a widget under one overlay canvas, which the first call makes and later calls share.
    // The tests give positions as offsets from the middle of the screen. The cast holds because
    // the object was made with a RectTransform just above.
    engine::RectTransform& AddOverlayRect(engine::Vector2 size) {
        if (!canvas_) {
            auto made =
                engine::SceneObject::CreateDetached("[UI]", std::make_unique<engine::RectTransform>());
            canvas_ = &Scene().AddRoot(std::move(made));
            canvas_->AddComponent<engine::Canvas>();
        }
        auto made = engine::SceneObject::CreateDetached("Widget", std::make_unique<engine::RectTransform>());
        auto& rect = static_cast<engine::RectTransform&>(
            canvas_->GetTransform().Attach(std::move(made)).GetTransform());
        rect.SetSizeDelta(size);
        return rect;
    }

private:
    // Owned by the scene; null until the first widget is added.
    engine::SceneObject* canvas_ = nullptr;
};

TEST_F(RendererTest, SkyFillsTheBackgroundAndARedCubeShowsInTheMiddle) {
    engine::SkyMaterial::SetSceneMaterial(MaterialOf(kSky));
    AddCamera();
    AddMesh("Cube", PrimitiveMesh::Cube, {0, 0, 5}, MaterialOf(Color::Red()));
    StepAndRender();

    // Two rows from the top, well above the cube, so that only sky can be there.
    EXPECT_THAT(At(kWidth / 2, kHeight - 2), NearPixel(Expected(kSky), 1));
    const Pixel middle = At(kWidth / 2, kHeight / 2);
    // Bounds instead of an exact colour, since the cube's red is shaded.
    EXPECT_GT(middle.r, 80);
    EXPECT_LT(middle.g, 10);
    EXPECT_LT(middle.b, 10);
    EXPECT_EQ(Renderer().Stats().cameras, 1);
}

TEST_F(RendererTest, SkyPictureShowsWhereNothingOpaqueIsAndUnderWhatIsSeeThrough) {
    // A picture of two rows, tinted green-blue: the top row white, the bottom one grey.
    auto sky = MaterialOf({0, 1, 1, 1});
    sky->texture = engine::Sprite::FromPixels("Sky", 1, 2, {255, 255, 255, 255, 128, 128, 128, 255});
    engine::SkyMaterial::SetSceneMaterial(sky);
    AddCamera();
    AddMesh("Cube", PrimitiveMesh::Cube, {0, 0, 5}, MaterialOf(Color::Red()));
    auto glass = MaterialOf(Color::White().WithAlpha(0.5f), 3000);
    glass->shader = "unlit";
    AddMesh("Glass", PrimitiveMesh::Quad, {0, -2, 5}, glass);
    StepAndRender();

    // The tint multiplies the picture: white becomes (0, 255, 255), and the grey of 128 becomes
    // (0, 128, 128).
    EXPECT_THAT(At(kWidth / 2, kHeight - 2), NearPixel(Pixel{0, 255, 255, 255}, 2));
    EXPECT_THAT(At(2, 2), NearPixel(Pixel{0, 128, 128, 255}, 2));
    const Pixel cube = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(cube.r, 80);
    EXPECT_LT(cube.g, 10);
    // Half white over the sky's lower half, which shows through.
    const Pixel glassOverSky = At(kWidth / 2, kHeight / 2 - 166);
    EXPECT_NEAR(glassOverSky.r, 128, 8);
    // Half of white and half of the sky's 128 make about 191. Over black the glass alone would
    // give 128, so the bound is passed only with the sky behind it.
    EXPECT_GT(glassOverSky.g, 170);
}

// The first frame has a sky but no camera to draw it. The second has a camera that clears to a
// colour, and the sky material is still set.
TEST_F(RendererTest, SolidClearCamerasIgnoreTheSkyAndNoCameraLeavesBlack) {
    engine::SkyMaterial::SetSceneMaterial(MaterialOf(kSky));
    StepAndRender();
    EXPECT_THAT(At(5, 5), NearPixel(kBlack, 0));

    auto& camera = AddCamera();
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.clearColor = Color::Green();
    StepAndRender();
    EXPECT_THAT(At(5, 5), NearPixel(Expected(Color::Green()), 1));
}

TEST_F(RendererTest, TransparentSurfacesBlendOverOpaqueOnesWhateverTheirDistance) {
    AddCamera().clearFlags = engine::CameraClear::SolidColor;
    // The nearer, see-through quad is listed first: it must still be drawn after the cube behind it.
    auto glass = MaterialOf(Color::Blue().WithAlpha(0.5f), 3000);
    glass->shader = "unlit";
    AddMesh("Glass", PrimitiveMesh::Quad, {0, 0, 3}, glass).GetTransform().SetLocalScale({4, 4, 1});
    AddMesh("Cube", PrimitiveMesh::Cube, {0, 0, 6}, MaterialOf(Color::Red()));
    StepAndRender();

    const Pixel middle = At(kWidth / 2, kHeight / 2);
    // Both colours have to be there: blue from the glass, and red from the cube seen through it.
    // Drawn in the order listed, the glass would have had no cube to blend with.
    EXPECT_GT(middle.b, 100);
    EXPECT_GT(middle.r, 30);
}

TEST_F(RendererTest, HalfFilledImageCoversHalfItsRectangle) {
    AddCamera().clearFlags = engine::CameraClear::SolidColor;
    engine::RectTransform& rect = AddOverlayRect({200, 100});
    auto& image = rect.Object().AddComponent<engine::Image>();
    image.type = engine::ImageType::Filled;
    image.fillMethod = engine::FillMethod::Horizontal;
    image.SetFillAmount(0.5f);
    StepAndRender();

    // The rectangle is centred on the screen, so it spans columns 35 to 234 and rows 190 to 289.
    const int left = kWidth / 2 - 100;
    const int bottom = kHeight / 2 - 50;
    // Every pixel of the left half, 100 x 100, is drawn. The right half is counted from one column
    // further on, which leaves the column at the edge of the fill open.
    EXPECT_EQ(CountDiffering(left, bottom, left + 100, bottom + 100, kBlack), 100 * 100);
    EXPECT_EQ(CountDiffering(left + 101, bottom, left + 200, bottom + 100, kBlack), 0);
    EXPECT_THAT(At(left + 50, bottom + 50), NearPixel(Expected(Color::White()), 0));
}

TEST_F(RendererTest, InterfaceAndWorldTextDrawGlyphs) {
    AddCamera().clearFlags = engine::CameraClear::SolidColor;
    engine::RectTransform& rect = AddOverlayRect({200, 60});
    rect.SetAnchoredPosition({0, 150});
    auto& text = rect.Object().AddComponent<engine::Text>();
    text.text = "Level 12";
    text.fontSize = 30;
    text.alignment = engine::TextAnchor::MiddleCenter;

    engine::SceneObject& label = Scene().CreateObject("Label");
    label.GetTransform().SetPosition({0, -1, 5});
    auto& mesh = label.AddComponent<engine::TextMesh>();
    mesh.text = "+$20";
    mesh.characterSize = 0.5f;
    StepAndRender();

    // The widget is 60 tall and its middle is 150 above the screen's, so it begins at 240 + 150 -
    // 30 = 360.
    const int uiBottom = kHeight / 2 + 150 - 30;
    EXPECT_GT(CountDiffering(kWidth / 2 - 100, uiBottom, kWidth / 2 + 100, uiBottom + 60, kBlack), 200);
    // The label stands below the middle of the view, so the lower half of the frame holds world
    // text and none of the interface's.
    EXPECT_GT(CountDiffering(0, 0, kWidth, kHeight / 2, kBlack), 100);
}

// A pale label over a pale ground reads only through its outline.
TEST_F(RendererTest, WorldTextOutlineRingsTheGlyphsInItsColour) {
    engine::Camera& camera = AddCamera();
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.clearColor = Color::White();
    auto& label = Scene().CreateObject("Label").AddComponent<engine::TextMesh>();
    label.GetTransform().SetPosition({0, 0, 5});
    label.text = "$20";
    label.characterSize = 0.6f;
    // Counts pixels whose channels add up to less than 150 of 765. The ground and the fill are
    // white, so only the outline can be that dark.
    const auto dark = [this] {
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Pixel p = At(x, y);
                count += p.r + p.g + p.b < 150 ? 1 : 0;
            }
        }
        return count;
    };
    StepAndRender();
    EXPECT_EQ(dark(), 0) << "white on white";

    label.outlineWidth = 0.08f;
    StepAndRender();
    EXPECT_GT(dark(), 150);
    // Three glyphs with two quads each, and two triangles to a quad, make 12.
    EXPECT_EQ(Renderer().Stats().triangles, 3 * 4) << "one quad of outline and one of fill a glyph";
    EXPECT_THAT(At(kWidth / 2, kHeight / 2 + 200), NearPixel(Expected(Color::White()), 0))
        << "only around the text";
}

// Glyphs reach the atlas's texture as they are added (a start over clears it first): a text looks the
// same as in a renderer that draws it first.
TEST_F(RendererTest, GlyphsAddedInLaterFramesDrawAsTheyWouldFirst) {
    AddCamera().clearFlags = engine::CameraClear::SolidColor;
    auto& label = Scene().CreateObject("Label").AddComponent<engine::TextMesh>();
    label.GetTransform().SetPosition({0, 0, 5});
    label.outlineWidth = 0.1f;
    struct Case {
        const char* name;
        int fontSize;
        const char* first;
        const char* then;
    };
    const Case cases[] = {
        {"more glyphs", 10, "12", "1234\n56"},
        // At the largest size the atlas holds about twenty glyphs with their outlines.
        {"after a start over", 40, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefgh\nijklmnop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label.fontSize = c.fontSize;
        // The product of font size and character size stays 4 (10 x 0.4 and 40 x 0.1), so the
        // cases differ in the glyph size asked of the atlas and not in the scale of the text.
        label.characterSize = 4.0f / static_cast<float>(c.fontSize);
        label.text = c.first;
        // This frame fills the atlas with the first text; the next one has to add to it or start
        // it over.
        StepAndRender();
        label.text = c.then;
        StepAndRender();
        const std::vector<std::uint8_t> later = Renderer().ReadPixels();

        std::string error;
        const std::unique_ptr<engine::Renderer> fresh = engine::Renderer::Create({}, error);
        ASSERT_NE(fresh, nullptr) << error;
        // The scene is not stepped in between, so both renderers draw the same state.
        fresh->Render(Scene(), kWidth, kHeight);
        const std::vector<std::uint8_t> first = fresh->ReadPixels();
        ASSERT_EQ(later.size(), first.size());
        // Differing bytes are counted and compared once, so that a failure gives one number and
        // not a message for each byte.
        int differing = 0;
        for (std::size_t i = 0; i < later.size(); ++i) {
            differing += later[i] != first[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        // Two empty frames would be equal as well, so the text must really be there.
        EXPECT_GT(CountDiffering(0, 0, kWidth, kHeight, kBlack), 500) << "the text is drawn";
    }
}

TEST_F(RendererTest, StackedBillsAndARoomTakeFewDrawCalls) {
    AddCamera();
    const auto bill = MaterialOf(Color::Green());
    // The bills share a mesh and a material and differ only in their transform, which is what lets
    // one call draw them all.
    for (int i = 0; i < 100; ++i) {
        AddMesh("Bill", PrimitiveMesh::Cube, {0, -1 + 0.05f * static_cast<float>(i), 8}, bill)
            .GetTransform()
            .SetLocalScale({0.6f, 0.04f, 0.3f});
    }
    const PrimitiveMesh furniture[] = {PrimitiveMesh::Cube, PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
                                       PrimitiveMesh::Capsule, PrimitiveMesh::Plane};
    for (int i = 0; i < 10; ++i) {
        // Every item gets a material object of its own with equal values. Two of each kind still
        // have to share a call, so batches go by what a material says and not by which object it
        // is.
        AddMesh("Item", furniture[i % 5], {static_cast<float>(i) - 5.0f, 0, 15}, MaterialOf(Color::Gray()));
    }
    StepAndRender();

    EXPECT_LT(Renderer().Stats().drawCalls, 200);
    // One call for every bill, one for each kind of furniture.
    EXPECT_LE(Renderer().Stats().drawCalls, 6);
    // 100 bills and 10 pieces of furniture: none was left out to keep the calls few.
    EXPECT_EQ(Renderer().Stats().meshInstances, 110);
}

TEST_F(RendererTest, CameraDrawsIntoItsRenderTexture) {
    auto& shot = AddCamera();
    // With its own target this camera must not touch the screen, which is checked at the end.
    shot.isMain = false;
    shot.clearFlags = engine::CameraClear::SolidColor;
    shot.clearColor = Color::Blue();
    shot.targetTexture = engine::RenderTexture::Create("Shot", 64, 32);
    AddMesh("Cube", PrimitiveMesh::Cube, {0, 0, 3}, MaterialOf(Color::Red()));
    StepAndRender();

    const std::vector<std::uint8_t>& pixels = shot.targetTexture->Pixels();
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    // Row 16 and column 32 of a picture 64 wide, at four bytes a pixel: byte 4224, in the middle
    // where the cube is.
    const std::size_t middle = (16 * 64 + 32) * 4;
    EXPECT_GT(pixels[middle], 80);
    EXPECT_LT(pixels[middle + 2], 10);
    EXPECT_EQ(pixels[2], 255);  // the top left corner is the clear colour
    // The screen has no camera of its own.
    EXPECT_THAT(At(kWidth / 2, kHeight / 2), NearPixel(kBlack, 0));
}

// Two rows of pixels: red on top, blue below.
std::shared_ptr<engine::Sprite> RedOverBlue() {
    return engine::Sprite::FromPixels("RedOverBlue", 1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
}

TEST_F(RendererTest, PicturesKeepTheirTopRowOnTopInTheWorldAndTheInterface) {
    AddCamera().clearFlags = engine::CameraClear::SolidColor;
    engine::SceneObject& board = Scene().CreateObject("Board");
    board.GetTransform().SetPosition({0, 0, 5});
    auto& sprite = board.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = RedOverBlue();
    sprite.size = {2, 2};
    engine::RectTransform& rect = AddOverlayRect({40, 40});
    rect.SetAnchoredPosition({0, 150});
    rect.Object().AddComponent<engine::Image>().sprite = RedOverBlue();
    StepAndRender();

    // A quarter of each picture's height from its centre: the middle of a row, away from the blend.
    const std::pair<int, int> centreAndQuarter[] = {{kHeight / 2, 41}, {kHeight / 2 + 150, 10}};
    // The board is 2 units tall at a distance of 5, where a unit covers about 83 pixels, so a
    // quarter of it is 41. The widget is 40 pixels tall, which gives 10.
    for (const auto& [centre, quarter] : centreAndQuarter) {
        EXPECT_GT(At(kWidth / 2, centre + quarter).r, 200) << centre;
        EXPECT_GT(At(kWidth / 2, centre - quarter).b, 200) << centre;
    }
}

TEST_F(RendererTest, ButtonsDarkenWhilePressedAndFadeWhenSwitchedOff) {
    AddCamera().clearFlags = engine::CameraClear::SolidColor;
    engine::EventSystem events;
    const engine::EventSystem::Scope current(&events);
    // The events are processed as part of the frame, before the update, so the press below already
    // shows in the frame that is rendered. The hook refers to the local `events`, so no frame may
    // be stepped after this test's body.
    App().AddHook(engine::FrameStage::BeforeUpdate, [&] { events.Process(); });
    engine::RectTransform& pressed = AddOverlayRect({60, 60});
    pressed.SetAnchoredPosition({-60, 0});
    pressed.Object().AddComponent<engine::Image>();
    pressed.Object().AddComponent<engine::Button>();
    engine::RectTransform& off = AddOverlayRect({60, 60});
    off.SetAnchoredPosition({60, 0});
    off.Object().AddComponent<engine::Image>();
    off.Object().AddComponent<engine::Button>().interactable = false;
    auto script = std::make_unique<engine::ScriptedInput>();
    // The next frame is the one StepAndRender steps. The pointer goes down in the middle of the
    // left button, 60 pixels left of the centre.
    script->Add(Clock().FrameCount() + 1,
                engine::InputEvent::PointerDown(0, {kWidth / 2.0f - 60, kHeight / 2.0f}));
    App().SetInputSource(std::move(script));
    StepAndRender();

    ASSERT_NE(events.PressedButton(), nullptr);
    const Pixel held = At(kWidth / 2 - 60, kHeight / 2);
    // The images are white by default, so the greys read here and below come from the buttons'
    // tints alone.
    EXPECT_THAT(held, NearPixel(Pixel{199, 199, 199, 255}, 2));
    const Pixel faded = At(kWidth / 2 + 60, kHeight / 2);
    EXPECT_THAT(faded, NearPixel(Pixel{99, 99, 99, 255}, 2));
}

// Draws one label through the immediate interface, in a rectangle given from the top left corner
// with y going down.
class FrameRateLabel final : public engine::GuiBehaviour {
public:
    void DrawGui(engine::Gui& gui) override {
        gui.Label({30, 10, 500, 400}, "60", {.fontSize = 60, .textColor = Color::Red()});
    }
};

TEST_F(RendererTest, ImmediateLabelsDrawFromTheTopLeft) {
    AddCamera().clearFlags = engine::CameraClear::SolidColor;
    Scene().CreateObject("Fps").AddComponent<FrameRateLabel>();
    StepAndRender();

    ASSERT_EQ(Renderer().LastGui().Labels().size(), 1u);
    // Here y counts from the bottom: the strip from 10 to 90 pixels below the top edge is 390 to
    // 470.
    EXPECT_GT(CountDiffering(30, kHeight - 90, 120, kHeight - 10, kBlack), 100);
    // The label's rectangle reaches 410 pixels down, past the middle, but its text starts at the
    // top and leaves the lower half empty.
    EXPECT_EQ(CountDiffering(0, 0, kWidth, kHeight / 2, kBlack), 0);
}

TEST_F(RendererTest, CaptureAskedForDuringTheFrameIsWrittenAfterItIsDrawn) {
    auto& camera = AddCamera();
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.clearColor = Color::Yellow();
    // In the test's own folder, which goes with the test.
    const std::filesystem::path& folder = App().GetPlatform().DataFolder();
    const std::filesystem::path file = folder / "frame.png";
    // A path under a regular file cannot be written, whoever runs the test.
    const std::filesystem::path plainFile = folder / "plain-file";
    // The temporary stream closes at once, so the file exists before a capture is asked for
    // beneath it.
    std::ofstream(plainFile) << "not a folder";
    std::vector<bool> told;
    const auto tell = [&](bool written, const std::string&) { told.push_back(written); };
    engine::ScreenCapture::CaptureToPng(file, tell);
    engine::ScreenCapture::CaptureToPng(plainFile / "frame.png", tell);
    // Asking for a capture writes nothing yet, so the capture of the log can begin here and still
    // see the failure.
    const engine::LogCapture log;
    StepAndRender();
    // The callbacks run in the order the captures were asked for, and a failed one is told too.
    EXPECT_THAT(told, ::testing::ElementsAre(true, false));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_FALSE(engine::ScreenCapture::HasPending());

    std::string error;
    const auto bytes = engine::ReadFileBytes(file);
    ASSERT_TRUE(bytes);
    const auto image = engine::DecodePng(*bytes, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, kWidth);
    EXPECT_EQ(image->height, kHeight);
    // Yellow has full red and no blue, so the first pixel also shows that the channels are in the
    // right order.
    EXPECT_EQ(image->rgba[0], 255);
    EXPECT_EQ(image->rgba[2], 0);
}

// The driver keeps compiled shaders in the user's cache folder unless told otherwise; a test run must
// not write outside its build folder (the test binaries live in its "tests" folder).
TEST(GlTestEnvironment, KeepsTheDriverCacheInTheBuildFolder) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    ASSERT_NE(cache, nullptr);
    // The link leads to the running test binary; its folder is "tests", and the folder above that
    // is the build folder.
    const std::filesystem::path build =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    // The cache folder may not exist yet, which the weak form allows.
    const std::filesystem::path relative = std::filesystem::weakly_canonical(cache).lexically_relative(build);
    // From /b, a cache at /b/cache is "cache" and passes, while one at /home/c is "../home/c" and
    // fails. An empty result means that no relative path exists; it is tested first because an
    // empty path has no first part to read.
    EXPECT_FALSE(relative.empty() || *relative.begin() == "..") << cache << " is outside " << build;
}

}  // namespace
}  // namespace gl_test
