/*
 * Makes a uniquely named temporary folder and ties its life to an object.
 */
#include "apps/room-runner/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace room_runner {

std::unique_ptr<ScratchFolder> ScratchFolder::Create(std::string& error) {
    std::error_code failed;
    const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
    if (failed) {
        error = "no temporary folder: " + failed.message();
        return nullptr;
    }
    std::string pattern = (base / "room-runner-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data())) {
        error = "cannot create a folder in " + base.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // make_unique needs a public constructor; the private Token keeps it for this class.
    return std::make_unique<ScratchFolder>(Token{}, pattern);
}

ScratchFolder::ScratchFolder(Token, std::filesystem::path path) : path_(std::move(path)) {}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace room_runner
