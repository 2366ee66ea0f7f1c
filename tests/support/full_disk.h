#pragma once

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace test_support {

// One of the platform's method tables (one per kind of file), with its copy that refuses.
struct FullDiskMethods {
    const sqlite3_io_methods* real = nullptr;
    sqlite3_io_methods faulty{};
};

// A disk that fills up, beneath every SQLite file of the test program: while it is full, a write that
// would make a file longer than the room left allows fails as a full disk does (SQLITE_FULL), while
// writes into room a file already has go through. Installed under the platform's SQLite file system when the
// program starts, so that files opened before the disk fills are caught too.
class FullDisk {
public:
    // `room`: the bytes files may still grow by before the disk is full.
    explicit FullDisk(sqlite3_int64 room = 0) {
        room_ = room;
        full_ = installed_;
    }
    ~FullDisk() { full_ = false; }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Room again, as when the player deletes something; the disk fills again when this goes.
    class Room {
    public:
        Room() { full_ = false; }
        ~Room() { full_ = true; }
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;
    };

    // Writes refused so far.
    static int Refused() { return refused_; }

private:
    static constexpr int kKinds = 8;

    static const sqlite3_io_methods* RealOf(const sqlite3_file* file) {
        for (const FullDiskMethods& methods : methods_) {
            if (file->pMethods == &methods.faulty) {
                return methods.real;
            }
        }
        return nullptr;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        const sqlite3_io_methods* real = RealOf(file);
        sqlite3_int64 size = 0;
        if (full_ && real->xFileSize(file, &size) == SQLITE_OK && offset + amount > size) {
            const sqlite3_int64 growth = offset + amount - size;
            if (room_.fetch_sub(growth) < growth) {
                room_ += growth;
                ++refused_;
                return SQLITE_FULL;
            }
        }
        return real->xWrite(file, data, amount, offset);
    }
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const int result = open_(vfs, name, file, flags, outFlags);
        if (result != SQLITE_OK || !file->pMethods) {
            return result;
        }
        // Files are opened on more than one thread.
        static std::mutex mutex;
        const std::lock_guard lock(mutex);
        for (FullDiskMethods& methods : methods_) {
            if (!methods.real) {
                methods.real = file->pMethods;
                methods.faulty = *file->pMethods;
                methods.faulty.xWrite = Write;
            }
            if (methods.real == file->pMethods) {
                file->pMethods = &methods.faulty;
                break;
            }
        }
        return result;
    }
    static bool Install() {
        sqlite3_initialize();
        sqlite3_vfs* platform = sqlite3_vfs_find(nullptr);
        open_ = platform->xOpen;
        platform->xOpen = Open;
        return true;
    }

    static inline std::atomic<bool> full_{false};
    static inline std::atomic<int> refused_{0};
    static inline std::atomic<sqlite3_int64> room_{0};
    static inline decltype(sqlite3_vfs::xOpen) open_ = nullptr;
    static inline FullDiskMethods methods_[kKinds];
    static inline const bool installed_ = Install();
};

}  // namespace test_support
