#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace apps_test {

// The whole of `file` as it is on the disk; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace apps_test
