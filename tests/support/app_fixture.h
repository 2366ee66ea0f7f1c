#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/app.h"
#include "engine/input/scripted_input.h"
#include "engine/time/virtual_time_source.h"
#include "tests/support/temp_folder.h"

namespace test_support {

// Which content a test's app loads: the game's own `assets/`, or an empty folder the test fills.
enum class Content { Shipped, Scratch };

// A headless app on the virtual 60 Hz clock with its data in a temporary folder. The app goes in
// TearDown, while the test's own members (which components may write to) are still alive.
class AppFixture : public ::testing::Test {
protected:
    explicit AppFixture(Content content = Content::Shipped) {
        app_.emplace(Settings(folder_, content), std::make_unique<engine::VirtualTimeSource>());
    }
    void TearDown() override { app_.reset(); }

    engine::App& App() { return *app_; }
    engine::Scene& Scene() { return app_->GetScene(); }
    engine::Clock& Clock() { return app_->GetClock(); }

    void StepFrames(int count) { app_->RunFrames(count); }

    // Writes a file under the scratch content folder, e.g. WriteContent("templates/Coin.json", "{...}").
    void WriteContent(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = folder_.Path() / "assets" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    static engine::AppSettings Settings(const TempFolder& folder, Content content) {
        engine::AppSettings settings;
        settings.platform.dataFolder = folder.Path() / "data";
        if (content == Content::Scratch) {
            settings.platform.assetsFolder = folder.Path() / "assets";
            std::filesystem::create_directories(settings.platform.assetsFolder);
        }
        return settings;
    }

    TempFolder folder_;
    std::optional<engine::App> app_;
};

}  // namespace test_support
