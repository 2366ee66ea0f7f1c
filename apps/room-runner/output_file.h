#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace room_runner {

// A file an option writes (--report, --record, --dump-state, --log), with symlinks followed to the file
// they name.
struct OutputFile {
    std::filesystem::path path;
    bool device = false;  // a character device such as /dev/null or a terminal: written into, never replaced
};

// Where `option` may write when given `file`: a regular file or a new path, which is replaced whole, or a
// character device, which is written into. Anything else (a folder, a pipe, a socket, a disk) is refused,
// as is a place that cannot be written, with a message naming the option and the file.
std::variant<OutputFile, std::string> CheckOutputFile(std::string_view option,
                                                      const std::filesystem::path& file);

// An output being written. A file is written beside its place and takes that place when published, so
// that what was there stays until then and is never cut short; a device is written directly.
class OutputWriter {
    struct Token {
        explicit Token() = default;
    };

public:
    // None, with the reason in `problem`, when the file beside cannot be made or the device opened.
    static std::unique_ptr<OutputWriter> Open(const OutputFile& file, std::string& problem);
    OutputWriter(Token, OutputFile file, int fd, std::filesystem::path beside);
    // A file beside that was never published goes.
    ~OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // Appends `text`; false once a write has failed (Problem says why; later writes are dropped).
    bool Write(std::string_view text);
    // Puts the file in its place now; later writes go on into it there.
    bool Publish();
    // Writes the file to the disk, publishes it and closes it.
    bool Close();
    // "cannot write FILE: REASON" once something failed, else empty.
    const std::string& Problem() const { return problem_; }

private:
    bool Failed(const std::string& what);

    OutputFile file_;
    int fd_;
    std::filesystem::path beside_;  // empty for a device and once published
    std::string problem_;
};

// Writes `text` as the whole of `file`: none on success, else "cannot write FILE: REASON".
std::optional<std::string> ReplaceFile(const OutputFile& file, std::string_view text);

}  // namespace room_runner
