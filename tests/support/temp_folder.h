#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace test_support {

// A fresh per-test folder in the build's scratch folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Typed and parameterised tests have "/" in their names: keep the folder one level deep.
        std::string leaf = std::string(info ? info->test_suite_name() : "suite") + "." +
                           (info ? info->name() : "test") + "." + std::to_string(::getpid());
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        path_ = std::filesystem::path(ROOM_RUNNER_TEST_SCRATCH) / leaf;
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

}  // namespace test_support
