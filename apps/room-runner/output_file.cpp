#include "apps/room-runner/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace room_runner {
namespace {

namespace fs = std::filesystem;

// As many links as the system follows in one path.
constexpr int kMostLinks = 40;

std::string Reason(int error) {
    return std::strerror(error);
}

std::string CannotWrite(const fs::path& file, const std::string& reason) {
    return "cannot write " + file.string() + ": " + reason;
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISBLK(mode)) {
        return "a disk device";
    }
    return "not a regular file";
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

std::variant<OutputFile, std::string> CheckOutputFile(std::string_view option, const fs::path& file) {
    const std::string prefix = std::string(option) + ": ";
    // What the name leads to, as the system follows it (also through the links of /proc, as /dev/stdout
    // is one).
    struct stat status {};
    const bool exists = ::stat(file.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) {
        return prefix + CannotWrite(file, Reason(errno));
    }
    if (exists && S_ISCHR(status.st_mode)) {
        if (::access(file.c_str(), W_OK) != 0) {
            return prefix + CannotWrite(file, Reason(errno));
        }
        return OutputFile{file, true};
    }
    if (exists && !S_ISREG(status.st_mode)) {
        return prefix + file.string() + " is " + KindOf(status.st_mode) +
               "; give a regular file or a new path";
    }
    // A regular file, or a new one: replaced where the links lead, so that the links stay.
    fs::path path = file;
    for (int links = 0; ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode); ++links) {
        std::error_code failed;
        const fs::path target = fs::read_symlink(path, failed);
        if (failed || links == kMostLinks) {
            return prefix + CannotWrite(file, failed ? failed.message() : Reason(ELOOP));
        }
        path = target.is_absolute() || !path.has_parent_path() ? target : path.parent_path() / target;
    }
    // The file is replaced through its folder, and a file marked read-only stays as it is.
    if (::access(FolderOf(path).c_str(), W_OK | X_OK) != 0 || (exists && ::access(path.c_str(), W_OK) != 0)) {
        return prefix + CannotWrite(path, Reason(errno));
    }
    return OutputFile{path, false};
}

std::unique_ptr<OutputWriter> OutputWriter::Open(const OutputFile& file, std::string& problem) {
    if (file.device) {
        const int fd = ::open(file.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            problem = CannotWrite(file.path, Reason(errno));
            return nullptr;
        }
        return std::make_unique<OutputWriter>(Token{}, file, fd, fs::path());
    }
    // A new name beside: O_EXCL neither follows nor reuses whatever is there already.
    for (int attempt = 0;; ++attempt) {
        fs::path beside = file.path;
        beside += ".partial-" + std::to_string(::getpid()) + (attempt ? "-" + std::to_string(attempt) : "");
        const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // A file that was there keeps its permissions.
            struct stat status {};
            if (::stat(file.path.c_str(), &status) == 0) {
                ::fchmod(fd, status.st_mode & 07777);
            }
            return std::make_unique<OutputWriter>(Token{}, file, fd, beside);
        }
        if (errno != EEXIST || attempt == 100) {
            problem = CannotWrite(file.path, Reason(errno));
            return nullptr;
        }
    }
}

OutputWriter::OutputWriter(Token, OutputFile file, int fd, fs::path beside)
    : file_(std::move(file)), fd_(fd), beside_(std::move(beside)) {}

OutputWriter::~OutputWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!beside_.empty()) {
        ::unlink(beside_.c_str());
    }
}

bool OutputWriter::Failed(const std::string& reason) {
    if (problem_.empty()) {
        problem_ = CannotWrite(file_.path, reason);
    }
    return false;
}

bool OutputWriter::Write(std::string_view text) {
    if (!problem_.empty() || fd_ < 0) {
        return false;
    }
    while (!text.empty()) {
        const ssize_t written = ::write(fd_, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return Failed(Reason(written < 0 ? errno : ENOSPC));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool OutputWriter::Publish() {
    if (!problem_.empty()) {
        return false;
    }
    if (beside_.empty()) {
        return true;
    }
    if (::rename(beside_.c_str(), file_.path.c_str()) != 0) {
        return Failed(Reason(errno));
    }
    beside_.clear();
    return true;
}

bool OutputWriter::Close() {
    if (fd_ < 0) {
        return problem_.empty();
    }
    // On the disk before it takes the old file's place, so that a power cut leaves one or the other.
    if (!file_.device && ::fsync(fd_) != 0) {
        Failed(Reason(errno));
    }
    if (::close(fd_) != 0) {
        Failed(Reason(errno));
    }
    fd_ = -1;
    return Publish();
}

std::optional<std::string> ReplaceFile(const OutputFile& file, std::string_view text) {
    std::string problem;
    const std::unique_ptr<OutputWriter> writer = OutputWriter::Open(file, problem);
    if (!writer) {
        return problem;
    }
    if (!writer->Write(text) || !writer->Close()) {
        return writer->Problem();
    }
    return std::nullopt;
}

}  // namespace room_runner
