#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Holds a data folder for one game at a time: two games on one folder would each write their own
// progress over the other's. The lock is the operating system's on the folder itself, so it goes with
// the process however that ends (kill -9 included) and needs no file of its own, even on a read-only
// medium. In the browser a page has no folder: the lock is always granted.
class DataFolderLock {
public:
    // Creates the folder when missing. Null, with `problem` naming the folder, when another process
    // holds it; a folder that cannot be made or opened is left to the preference store to report, and
    // gives a lock that holds nothing.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& problem);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}

    int fd_;  // -1: nothing held
};

}  // namespace engine
