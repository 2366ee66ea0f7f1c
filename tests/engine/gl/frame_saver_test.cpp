/*
 * Checks that frames saved as PNG files hold the pixels the renderer drew. The fixture draws a
 * scene whose halves differ, and the tests save it, decode the files and compare them with the
 * pixels read back. A save may still be going on when the call returns, so the files are read only
 * after a flush or once the saver is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/assets/file_bytes.h"
#include "engine/assets/png.h"
#include "engine/gl/frame_saver.h"
#include "engine/log/log.h"
#include "tests/engine/gl/gl_fixture.h"

namespace gl_test {
namespace {

using engine::Color;

class FrameSaverTest : public GlFixture {
protected:
    // A frame whose top half differs from its bottom half, so that a picture saved upside down shows.
    void DrawRedOverBlue() {
        auto& camera = AddCamera();
        camera.clearFlags = engine::CameraClear::SolidColor;
        camera.clearColor = Color::Blue();
        AddMesh("Top", engine::PrimitiveMesh::Cube, {0, 1.2f, 3}, MaterialOf(Color::Red()))
            .GetTransform()
            .SetLocalScale({4, 1.5f, 1});
        StepAndRender();
    }

    // Gives nothing both for a file that cannot be read and for one that does not decode.
    static std::optional<engine::PngImage> Load(const std::filesystem::path& file) {
        const auto bytes = engine::ReadFileBytes(file);
        if (!bytes) {
            return std::nullopt;
        }
        std::string error;
        return engine::DecodePng(*bytes, error);
    }

    // Has to stay above `folder_`, which refers into it: members are made in the order they are
    // declared.
    const test_support::TempFolder scratch_;
    const std::filesystem::path& folder_ = scratch_.Path();
};

TEST_F(FrameSaverTest, SavedFramesAreTheDrawnPixelsTopRowFirst) {
    DrawRedOverBlue();
    const std::vector<std::uint8_t> drawn = Renderer().ReadPixels();
    {
        engine::FrameSaver saver;
        saver.Save(Renderer(), folder_ / "a.png");
        // The second waits for the first; both are written by the time the saver goes.
        saver.Save(Renderer(), folder_ / "b.png");
    }
    std::string error;
    ASSERT_TRUE(Renderer().WritePng(folder_ / "c.png", error)) << error;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        const auto image = Load(folder_ / name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, kWidth);
        EXPECT_EQ(image->height, kHeight);
        EXPECT_TRUE(image->rgba == drawn) << name;
    }
    // The picture really has a red top and a blue bottom.
    EXPECT_GT(drawn[(kWidth / 2) * 4], 100);
    // Counted back from the end, this is the blue byte of a pixel in the middle of the last row,
    // as the line above takes the red byte of the middle of the first.
    EXPECT_GT(drawn[drawn.size() - 4 * (kWidth / 2) + 2], 200);
}

TEST_F(FrameSaverTest, AFileThatCannotBeWrittenIsLoggedAndLaterFramesAreStillSaved) {
    DrawRedOverBlue();
    const engine::LogCapture log;
    engine::FrameSaver saver;
    saver.Save(Renderer(), "/nonexistent-folder/frame.png");
    saver.Save(Renderer(), folder_ / "after.png");
    saver.Flush();
    // One line in all: the save that succeeds logs nothing.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("/nonexistent-folder/frame.png"), std::string::npos)
        << log.Lines()[0].text;
    EXPECT_TRUE(Load(folder_ / "after.png"));
}

}  // namespace
}  // namespace gl_test
