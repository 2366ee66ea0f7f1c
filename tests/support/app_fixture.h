#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/app/app.h"
#include "engine/input/scripted_input.h"
#include "engine/time/virtual_time_source.h"

namespace test_support {

// A fresh per-test folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Typed and parameterised tests have "/" in their names: keep the folder one level deep.
        std::string leaf = std::string(info ? info->test_suite_name() : "suite") + "." +
                           (info ? info->name() : "test") + "." + std::to_string(::getpid());
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / "room-runner-tests" / leaf;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A headless app on the virtual 60 Hz clock with its data in a temporary folder. The app goes in
// TearDown, while the test's own members (which components may write to) are still alive.
class AppFixture : public ::testing::Test {
protected:
    AppFixture() { app_.emplace(Settings(data_), std::make_unique<engine::VirtualTimeSource>()); }
    void TearDown() override { app_.reset(); }

    engine::App& App() { return *app_; }
    engine::Scene& Scene() { return app_->GetScene(); }
    engine::Clock& Clock() { return app_->GetClock(); }

    void StepFrames(int count) { app_->RunFrames(count); }

private:
    static engine::AppSettings Settings(const TempFolder& data) {
        engine::AppSettings settings;
        settings.platform.dataFolder = data.Path() / "data";
        return settings;
    }

    TempFolder data_;
    std::optional<engine::App> app_;
};

}  // namespace test_support
