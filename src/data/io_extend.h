#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace VellFramework {

// File helpers of the storage layer. Text files are UTF-8 with a byte-order mark.
class IOExtend {
public:
    IOExtend() = delete;

    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    // Whole content of the file without its byte-order mark. Throws std::runtime_error when it cannot
    // be read.
    static std::string Read(const std::string& path);
    // Replaces the file with `content`, creating missing folders. The text goes to a file beside it that
    // is then renamed over it, so a failed write never leaves a truncated file. Throws (after logging)
    // on failure.
    static bool WriteOrCreat(const std::string& path, const std::string& content);
    // The log line and the failure's text on standard output, for a file that could not be written.
    static void ReportWriteFailure(const std::string& path, const std::exception& failure);
    // Deletes the folder of `path` with everything in it. A path without a folder part deletes nothing:
    // it must never mean the working folder.
    static void DeleteFile(const std::string& path);
};

}  // namespace VellFramework
