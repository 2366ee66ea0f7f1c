#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace test_support {

// A fresh folder for one test's files (a TempFolder) that writes them where a test says.
class AssetFolder {
public:
    const std::filesystem::path& Root() const { return folder_.Path(); }

    // Writes `bytes` at `relative` under the root, making the folders on the way; gives the full path.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::span<const std::uint8_t> bytes) const {
        const std::filesystem::path file = Root() / relative;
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
    TempFolder folder_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace test_support
