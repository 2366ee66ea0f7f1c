#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace room_runner {

// A fresh folder under the system's temporary folder, removed with everything in it when this goes.
class ScratchFolder {
    struct Token {
        explicit Token() = default;
    };

public:
    // None, with the reason in `error`, when no folder can be made.
    static std::unique_ptr<ScratchFolder> Create(std::string& error);
    ScratchFolder(Token, std::filesystem::path path);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace room_runner
