#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace VellFramework {

// A UTF-8 text file written beside its destination and renamed over it by Commit, so that the
// destination holds either its old content or the whole new one. Dropped uncommitted, it leaves no trace.
class ReplacingFile {
public:
    // Creates the missing folders and the file beside; throws std::exception on failure.
    explicit ReplacingFile(std::string path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::string& Path() const { return path_; }
    void Write(std::string_view text);
    void Commit();

    // Removes the files beside of every ReplacingFile not yet committed or dropped, for a process that
    // is being ended by a signal (only async-signal-safe calls).
    static void RemoveUnfinished() noexcept;

private:
    std::string path_;
    std::string temporary_;
    std::ofstream out_;
    bool committed_ = false;
};

}  // namespace VellFramework
