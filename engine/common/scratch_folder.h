#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// A fresh folder of its own, named `<prefix>-XXXXXX` where nobody else's can be, removed with everything
// in it when this goes.
class ScratchFolder {
    struct Token {
        explicit Token() = default;
    };

public:
    enum class Medium {
        TemporaryFolder,   // the system's temporary folder ($TMPDIR)
        MemoryWhereThere,  // /dev/shm when there is one (nothing waits on a disk), else the temporary folder
    };

    // None, with the reason in `error`, when no folder can be made.
    static std::unique_ptr<ScratchFolder> Create(std::string_view prefix, std::string& error,
                                                 Medium medium = Medium::TemporaryFolder) {
        std::error_code failed;
        std::filesystem::path base;
        if (medium == Medium::MemoryWhereThere && std::filesystem::is_directory("/dev/shm", failed)) {
            base = "/dev/shm";
        } else {
            base = std::filesystem::temp_directory_path(failed);
        }
        if (failed) {
            error = "no temporary folder: " + failed.message();
            return nullptr;
        }
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot create a folder in " + base.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        return std::make_unique<ScratchFolder>(Token{}, pattern);
    }

    ScratchFolder(Token, std::filesystem::path path) : path_(std::move(path)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
