/*
 * Takes a non-blocking exclusive flock on the folder's own descriptor and keeps that descriptor
 * open as long as the lock object lives. Only a lock held elsewhere gives null. Other failures
 * give an object with descriptor -1, so the caller can carry on without a lock.
 */
#include "engine/app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string& problem) {
#if defined(__EMSCRIPTEN__)
    (void)folder;
    (void)problem;
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
#else
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // O_CLOEXEC keeps a program started with exec from inheriting the descriptor, and the lock
    // with it.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may overwrite errno.
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        if (taken) {
            problem = "the data folder " + folder.string() +
                      " is in use by another running game; close that one, or pass another --data-dir";
            return nullptr;
        }
        // A file system without locks: nothing to hold.
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
#endif
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace engine
