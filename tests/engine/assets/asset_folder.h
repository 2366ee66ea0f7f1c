#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace test_support {

// A fresh folder in the build folder's scratch space for one test's files, removed with everything in it.
class AssetFolder {
public:
    AssetFolder() {
        const std::filesystem::path scratch(ROOM_RUNNER_TEST_SCRATCH);
        std::error_code error;
        std::filesystem::create_directories(scratch, error);
        std::string pattern = (scratch / "assets_tests_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temp folder from " << pattern;
        }
        root_ = pattern;
    }
    ~AssetFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // Writes `bytes` at `relative` under the root, making the folders on the way; gives the full path.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::span<const std::uint8_t> bytes) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good()) << "cannot write " << file;
        return file;
    }
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const {
        return Write(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

private:
    std::filesystem::path root_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace test_support
