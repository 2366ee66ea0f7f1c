/*
 * Checks the screenshot tools and the render-texture series by the files and log lines they leave.
 * A key press only files a request, and a drawn frame turns it into a PNG, so tests decide with
 * StepAndRender or StepFrames whether a picture can be taken. Files are then read back from the
 * test's temporary data folder and decoded. Requests can outlast the frame they were made in,
 * which is why the fixtures clear them before the app goes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/file_bytes.h"
#include "engine/assets/png.h"
#include "engine/common/current_scope.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/screen_capture.h"
#include "src/tools/camera_render_shot.h"
#include "src/tools/key_capture.h"
#include "src/tools/render_capture_demo.h"
#include "src/tools/screen_shot.h"
#include "tests/engine/gl/gl_fixture.h"
#include "tests/support/app_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

// prefix + a version 4 GUID in its 36-character form + ".png".
bool IsGuidName(const std::string& name, const std::string& prefix) {
    constexpr std::size_t kGuid = 36;
    // The length is checked first, so the fixed positions used below exist. The 4 is for ".png":
    // with the prefix "270x480_" a name has 8 + 36 + 4 = 48 characters.
    if (name.size() != prefix.size() + kGuid + 4 || name.rfind(prefix, 0) != 0 || !name.ends_with(".png")) {
        return false;
    }
    const std::string guid = name.substr(prefix.size(), kGuid);
    for (std::size_t i = 0; i < kGuid; ++i) {
        // The dashes separate groups of 8, 4, 4, 4 and 12 characters. Everything else must be a
        // lower-case hex digit.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = guid[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Character 14 is the version digit, and character 19 holds the variant, which leaves 8, 9, a
    // or b.
    return guid[14] == '4' && std::string_view("89ab").find(guid[19]) != std::string_view::npos;
}

// Presses `key` in each of `frames`, counted from the app's next frame.
void PressKey(engine::App& app, engine::Key key, const std::vector<int>& frames) {
    auto script = std::make_unique<engine::ScriptedInput>();
    // Frames count from 0 here: with the clock at 10, a press in frame 1 goes down at 12 and up at
    // 13.
    const int next = app.GetClock().FrameCount() + 1;
    for (const int frame : frames) {
        script->Add(next + frame, engine::InputEvent::KeyDown(key));
        script->Add(next + frame + 1, engine::InputEvent::KeyUp(key));
    }
    app.SetInputSource(std::move(script));
}

class Captures : public gl_test::GlFixture {
protected:
    void TearDown() override {
        // Drops requests that were never drawn, so that none is left for a later test.
        engine::ScreenCapture::TakePending();
        GlFixture::TearDown();
    }

    // Presses `key` in each of `frames` (counted from the next frame), stepping and rendering every frame.
    void PressAndRender(engine::Key key, const std::vector<int>& frames, int total) {
        // `total` must reach past the last release: presses in frames 1 and 3 end in frame 4, so
        // five steps are the least.
        PressKey(App(), key, frames);
        for (int i = 0; i < total; ++i) {
            StepAndRender();
        }
    }

    static std::vector<std::string> FileNames(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted to make results repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path DataFolder() { return App().GetPlatform().DataFolder(); }

    // Gives nothing both for a file that can't be read and for one that isn't a valid PNG. The
    // decoder's message is dropped.
    static std::optional<engine::PngImage> ReadPng(const fs::path& file) {
        const auto bytes = engine::ReadFileBytes(file);
        std::string error;
        return bytes ? engine::DecodePng(*bytes, error) : std::nullopt;
    }
};

TEST_F(Captures, KeyPressesWriteScreenPngsWithGuidNamesAndLogLines) {
    // The tools differ in their key and in the line they log. The demo's line has neither folder
    // nor count, so it ignores those arguments.
    struct Case {
        const char* name;
        engine::Key key;
        std::function<void(engine::SceneObject&)> add;
        std::function<std::string(const std::string& file, const fs::path& folder, int count)> line;
    };
    const std::vector<Case> cases = {
        {"ScreenShot", engine::Key::P, [](engine::SceneObject& o) { o.AddComponent<ScreenShot>(); },
         [](const std::string& file, const fs::path& folder, int count) {
             return "***截图成功:" + file + "  |***存放路径" + folder.string() + "  |***该尺寸数量" +
                    std::to_string(count);
         }},
        {"RenderCaptureDemo", engine::Key::Space,
         [](engine::SceneObject& o) { o.AddComponent<RenderCaptureDemo>(); },
         [](const std::string& file, const fs::path&, int) { return "***Screenshot" + file + "***"; }},
    };
    const fs::path folder = DataFolder() / "Room Runner_Screenshot" / "270x480";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tools write to the same folder, so the first one's pictures must go before the
        // second one's are counted.
        fs::remove_all(folder);
        engine::SceneObject& tool = Scene().CreateObject(c.name);
        c.add(tool);
        const engine::LogCapture log;
        PressAndRender(c.key, {1, 3}, 6);

        const std::vector<std::string> files = FileNames(folder);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_NE(files[0], files[1]);
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) {
            lines.push_back(line.text);
        }
        ASSERT_EQ(lines.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const std::string& file = files[static_cast<std::size_t>(i)];
            EXPECT_TRUE(IsGuidName(file, "270x480_")) << file;
            const auto image = ReadPng(folder / file);
            ASSERT_TRUE(image) << file;
            EXPECT_EQ(image->width, 270);
            EXPECT_EQ(image->height, 480);
        }
        // The count names the captures of the size so far: 1 for the first, 2 for the second.
        const int first = lines[0] == c.line(files[0], folder, 1) ? 0 : 1;
        // GUID names don't sort by time, so either file may be the first one taken. `first` is the
        // file that the first line names, and the second line must then name the other.
        EXPECT_EQ(lines[0], c.line(files[static_cast<std::size_t>(first)], folder, 1));
        EXPECT_EQ(lines[1], c.line(files[static_cast<std::size_t>(1 - first)], folder, 2));
        engine::Destroy(tool);
    }
}

TEST_F(Captures, PressesBetweenDrawnFramesAreCountedAndNamedWhenTaken) {
    Scene().CreateObject("Tool").AddComponent<ScreenShot>();
    const fs::path folder = DataFolder() / "Room Runner_Screenshot" / "270x480";
    const engine::LogCapture log;
    PressKey(App(), engine::Key::P, {1, 3});
    StepFrames(6);  // nothing drawn while both keys are pressed
    EXPECT_FALSE(fs::exists(folder)) << "the folder is made when a picture is taken";
    // One drawn frame serves both waiting requests.
    StepAndRender();

    const std::vector<std::string> files = FileNames(folder);
    ASSERT_EQ(files.size(), 2u);
    ASSERT_EQ(log.Lines().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const std::string& line = log.Lines()[static_cast<std::size_t>(i)].text;
        // The counts are 1 and 2 although both pictures were asked for before either existed, so
        // the number is settled when a picture is taken, not when the key is pressed.
        EXPECT_TRUE(line.ends_with("  |***该尺寸数量" + std::to_string(i + 1))) << line;
    }
    EXPECT_NE(log.Lines()[0].text, log.Lines()[1].text);
}

TEST_F(Captures, AFailedCaptureIsNotReportedAsTaken) {
    Scene().CreateObject("Tool").AddComponent<ScreenShot>();
    fs::create_directories(DataFolder());
    // A plain file with the folder's name keeps the folder from being created, which makes the
    // capture fail. The data folder is created first because a stream doesn't make directories.
    std::ofstream(DataFolder() / "Room Runner_Screenshot") << "a file where the folder should be";
    const engine::LogCapture log;
    PressAndRender(engine::Key::P, {1}, 3);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text.rfind("Screen capture ", 0), 0u) << log.Lines()[0].text;
}

TEST_F(Captures, AnAuthoringAssetFolderKeepsCapturesBesideIt) {
    // A data folder named "Assets" sends the captures to its parent, and any other, such as
    // "player", keeps them inside.
    for (const auto& [data, expected] : std::map<fs::path, fs::path>{
             {DataFolder() / "Project" / "Assets",
              DataFolder() / "Project" / "Room Runner_Screenshot" / "270x480"},
             {DataFolder() / "player", DataFolder() / "player" / "Room Runner_Screenshot" / "270x480"}}) {
        engine::PlatformSettings settings;
        settings.dataFolder = data;
        settings.screenWidth = 270;
        settings.screenHeight = 480;
        engine::Platform platform(settings);
        // The plan takes no arguments and works from the current platform, so this one has to be
        // current while it is made.
        const engine::CurrentScope<engine::Platform> scope(platform);
        const VellFramework::ScreenCapturePlan plan = VellFramework::PlanScreenCapture();
        EXPECT_EQ(plan.folder, expected);
        EXPECT_TRUE(fs::is_directory(expected));
        // The folder is still empty, so the count already includes the picture about to be taken.
        EXPECT_EQ(plan.sizeCount, 1);
    }
}

// Three coloured cubes below "ActiveGos", in front of a camera drawing into a 256 x 256 texture.
class RenderShot : public Captures {
protected:
    void SetUp() override {
        Captures::SetUp();
        engine::SceneObject& holder = Scene().CreateObject("Shooter");
        shot = &holder.AddComponent<CameraRenderShot>();
        shot->renderTexture = engine::RenderTexture::Create("Shot", 256, 256);
        engine::Camera& camera = Scene().CreateObject("ShotCamera").AddComponent<engine::Camera>();
        // The camera draws into the same texture that the shooter reads its pictures from.
        camera.targetTexture = shot->renderTexture;
        camera.clearFlags = engine::CameraClear::SolidColor;
        camera.clearColor = Color::Black();
        shot->_camera = &camera;
        engine::SceneObject& gos = Scene().CreateObject("ActiveGos", &holder.GetTransform());
        // All cubes stand in the same place and start inactive, so a picture shows the right
        // colour only if its cube alone was switched on.
        for (std::size_t i = 0; i < colours.size(); ++i) {
            engine::MeshRenderer& cube = AddMesh("Item" + std::to_string(i + 1), engine::PrimitiveMesh::Cube,
                                                 {0, 0, 3}, MaterialOf(colours[i]));
            cube.GetTransform().SetParent(&gos.GetTransform(), true);
            cube.Object().SetActive(false);
        }
    }

    gl_test::Pixel CentreOf(const std::vector<std::uint8_t>& rgba) const {
        // Row 128, column 128 at four bytes a pixel: (128 * 256 + 128) * 4 = 131584.
        const std::size_t at = (128 * 256 + 128) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

    CameraRenderShot* shot = nullptr;
    // The order matters: the colour at index i is the one whose channel i is brightest, which the
    // picture checks rely on.
    const std::vector<Color> colours = {Color::Red(), Color::Green(), Color::Blue()};
};

TEST_F(RenderShot, ActiveSeriesWritesOnePictureOfEachChildHalfASecondApart) {
    const fs::path folder = DataFolder() / "_Texture" / "UI" / "RenderShot";
    StepAndRender();
    shot->StartShot();
    // The list starts with "ActiveGos" itself, followed by its three children. That is why the
    // pictures are numbered from 1 and entry 0 has neither file nor sprite.
    ASSERT_EQ(shot->objects.size(), 4u);
    EXPECT_EQ(shot->objects[0]->Object().Name(), "ActiveGos");

    std::map<std::string, int> writtenAt;  // file -> frame
    std::set<std::string> shownTogether;
    // The limit of 120 frames keeps the test from hanging if the series doesn't end.
    for (int frame = 1; frame <= 120 && shot->Shooting(); ++frame) {
        StepAndRender();
        int shown = 0;
        for (std::size_t i = 1; i < shot->objects.size(); ++i) {
            shown += shot->objects[i]->Object().ActiveSelf() ? 1 : 0;
        }
        EXPECT_LE(shown, 1) << "frame " << frame;
        for (int i = 1; i <= 3; ++i) {
            const std::string name = std::to_string(i) + ".png";
            // Notes only the first frame in which a file is seen, so the gaps between pictures can
            // be measured.
            if (fs::exists(folder / name) && !writtenAt.contains(name)) {
                writtenAt[name] = frame;
            }
        }
    }
    EXPECT_FALSE(shot->Shooting());
    ASSERT_EQ(writtenAt.size(), 3u);
    // Half a second is 30 frames at 60 Hz.
    EXPECT_EQ(writtenAt["2.png"] - writtenAt["1.png"], 30);
    EXPECT_EQ(writtenAt["3.png"] - writtenAt["2.png"], 30);
    EXPECT_FALSE(fs::exists(folder / "0.png"));

    ASSERT_EQ(shot->sprites.size(), 4u);
    EXPECT_EQ(shot->sprites[0], nullptr);
    for (std::size_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(shot->objects[i]->Object().ActiveSelf());
        const auto image = ReadPng(folder / (std::to_string(i) + ".png"));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 256);
        EXPECT_EQ(image->height, 256);
        // Each picture shows its own cube: the brightest channel is the cube's colour.
        const gl_test::Pixel centre = CentreOf(image->rgba);
        const int channels[3] = {centre.r, centre.g, centre.b};
        // The offset of the largest channel is 0 for red, 1 for green and 2 for blue, so picture 1
        // must give 0.
        EXPECT_EQ(std::max_element(channels, channels + 3) - channels, static_cast<long>(i - 1));
        ASSERT_NE(shot->sprites[i], nullptr);
        // The file, the sprite and the kept texture must agree for every picture. If the entries
        // shared one texture, the earlier ones would show the last cube.
        EXPECT_EQ(shot->sprites[i]->Pixels(), image->rgba);
        EXPECT_EQ(shot->renderTextures[i]->Pixels(), image->rgba);
    }
}

TEST_F(RenderShot, MeshSeriesIsSizedByItsMeshes) {
    engine::MeshRenderer& shown =
        AddMesh("Shown", engine::PrimitiveMesh::Cube, {0, 0, 3}, MaterialOf(Color::White()));
    shot->skinmesh = &shown;
    shot->shotMode = ShotMode::SkinMesh;
    shot->meshs.assign(6, engine::PrimitiveMesh::Sphere);  // more than the four objects of the Active series
    StepAndRender();
    shot->StartShot();
    for (int frame = 0; frame < 400 && shot->Shooting(); ++frame) {
        StepAndRender();
    }
    EXPECT_FALSE(shot->Shooting());
    ASSERT_EQ(shot->sprites.size(), 6u);
    // This series has a picture for index 0 too, unlike the Active one, whose first entry is the
    // holder.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(
            fs::exists(DataFolder() / "_Texture" / "UI" / "RenderShot" / (std::to_string(i) + ".png")))
            << i;
    }
    // The renderer keeps the last mesh of the series instead of going back to its cube.
    EXPECT_EQ(shown.mesh, engine::PrimitiveMesh::Sphere);
}

TEST_F(RenderShot, WithoutAPictureTheSeriesStopsWithAnError) {
    const engine::LogCapture log;
    // Only the shooter's texture is replaced, with one smaller than the 256 x 256 picture it
    // needs.
    shot->renderTexture = engine::RenderTexture::Create("Small", 128, 128);
    StepAndRender();
    shot->StartShot();
    // Runs a fixed number of frames, so the series has time to fail, and then checks that it
    // stopped by itself without storing a sprite.
    for (int frame = 0; frame < 60; ++frame) {
        StepAndRender();
    }
    EXPECT_FALSE(shot->Shooting());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "CameraRenderShot: render texture Small is smaller than 256 x 256"));
    EXPECT_EQ(shot->sprites[1], nullptr);
}

// Headless without pictures nothing draws: a key press says so once and leaves nothing behind.
class CapturesWithoutDrawing : public test_support::AppFixture {
protected:
    void TearDown() override {
        engine::ScreenCapture::TakePending();
        AppFixture::TearDown();
    }
};

TEST_F(CapturesWithoutDrawing, AKeyPressLogsOneWarningAndKeepsNoRequest) {
    const std::pair<engine::Key, std::function<void(engine::SceneObject&)>> tools[] = {
        {engine::Key::P, [](engine::SceneObject& o) { o.AddComponent<ScreenShot>(); }},
        {engine::Key::Space, [](engine::SceneObject& o) { o.AddComponent<RenderCaptureDemo>(); }},
    };
    for (const auto& [key, add] : tools) {
        SCOPED_TRACE(engine::KeyName(key));
        engine::SceneObject& tool = Scene().CreateObject("Tool");
        add(tool);
        const engine::LogCapture log;
        PressKey(App(), key, {1});
        // The press comes in the second of these frames. The others would show a warning that is
        // repeated.
        StepFrames(4);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text.rfind("Screenshot not taken: nothing is drawn", 0), 0u)
            << log.Lines()[0].text;
        // A request left waiting would be carried out by the next drawn frame, long after the
        // warning said it was not taken.
        EXPECT_FALSE(engine::ScreenCapture::HasPending());
        EXPECT_FALSE(fs::exists(App().GetPlatform().DataFolder() / "Room Runner_Screenshot"));
        engine::Destroy(tool);
        // Lets the destroyed tool leave the scene before the next one is tried.
        StepFrames(1);
    }
}

}  // namespace
