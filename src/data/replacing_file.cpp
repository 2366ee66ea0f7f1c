#include "src/data/replacing_file.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "src/data/io_extend.h"

namespace VellFramework {
namespace {

std::string TemporaryBeside(const std::string& path) {
    static std::atomic<unsigned> next{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(next++);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)), temporary_(TemporaryBeside(path_)) {
    const std::filesystem::path file(path_);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!out_.is_open()) {
        throw std::runtime_error("cannot create " + temporary_);
    }
    Write(IOExtend::kByteOrderMark);
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        out_.close();
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void ReplacingFile::Write(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out_) {
        throw std::runtime_error("cannot write " + temporary_);
    }
}

void ReplacingFile::Commit() {
    out_.close();
    if (!out_) {
        throw std::runtime_error("cannot write " + temporary_);
    }
    std::filesystem::rename(temporary_, path_);
    committed_ = true;
}

}  // namespace VellFramework
