/*
 * Writes a text to a temporary file and renames it over the destination on Commit; the destructor
 * removes it when no Commit succeeded. Names of temporaries in progress sit in a fixed table of
 * atomic pointers, which RemoveUnfinished can walk without a lock or an allocation.
 */
#include "src/data/replacing_file.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "src/data/io_extend.h"

namespace VellFramework {
namespace {

// The files beside that a signal handler must remove: plain pointers to the owners' strings, which stay
// unchanged until they are taken out here.
constexpr std::size_t kUnfinishedSlots = 16;
std::array<std::atomic<const char*>, kUnfinishedSlots> unfinished{};

void Track(const char* temporary) {
    for (std::atomic<const char*>& slot : unfinished) {
        const char* empty = nullptr;
        // Claims the slot only while it is empty, so two threads cannot take the same one. With
        // all slots taken, the file stays out of RemoveUnfinished.
        if (slot.compare_exchange_strong(empty, temporary)) {
            return;
        }
    }
}

void Untrack(const char* temporary) {
    for (std::atomic<const char*>& slot : unfinished) {
        // Set anew for each slot, because a failed exchange overwrites it. Pointers are compared,
        // not texts.
        const char* expected = temporary;
        if (slot.compare_exchange_strong(expected, nullptr)) {
            return;
        }
    }
}

std::string TemporaryBeside(const std::string& path) {
    static std::atomic<unsigned> next{0};
    // Process id and counter keep names apart; the same folder keeps the rename within one file
    // system.
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(next++);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)), temporary_(TemporaryBeside(path_)) {
    const std::filesystem::path file(path_);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    // Tracked before the file exists, so a signal just after the open still finds its name.
    Track(temporary_.c_str());
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!out_.is_open()) {
        // A constructor that throws runs no destructor, and the slot must not outlive the string.
        Untrack(temporary_.c_str());
        throw std::runtime_error("cannot create " + temporary_);
    }
    Write(IOExtend::kByteOrderMark);
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        out_.close();
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        Untrack(temporary_.c_str());
    }
}

void ReplacingFile::RemoveUnfinished() noexcept {
    for (std::atomic<const char*>& slot : unfinished) {
        if (const char* temporary = slot.load()) {
            ::unlink(temporary);
        }
    }
}

void ReplacingFile::Write(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out_) {
        throw std::runtime_error("cannot write " + temporary_);
    }
}

void ReplacingFile::Commit() {
    // Closing flushes the buffer, so a full disk may show only here, before the old file is
    // replaced.
    out_.close();
    if (!out_) {
        throw std::runtime_error("cannot write " + temporary_);
    }
    std::filesystem::rename(temporary_, path_);
    committed_ = true;
    // Comes after the rename: a signal in between merely unlinks a name that is gone.
    Untrack(temporary_.c_str());
}

}  // namespace VellFramework
