#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace engine {

// Notices the files under a folder that were added, changed or removed since it last looked, by each
// file's size and modification time. A file is reported once its stamp has held still between two looks,
// so that a save caught half-way through is reported when it is done. Cheap enough to look a few times a
// second at a content folder; it reads the folder only, so it works on any file system the program sees.
class FolderWatch {
public:
    struct Change {
        std::filesystem::path file;  // relative to the folder, with '/' between its parts
        bool removed = false;
    };

    // Takes the folder as it is now: only what changes from here on is reported.
    explicit FolderWatch(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    // The settled changes since the last look, in path order.
    std::vector<Change> Look();

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = std::map<std::filesystem::path, Stamp>;

    Stamps Scan() const;

    std::filesystem::path root_;
    Stamps reported_;  // what the files were when last reported (or at the start)
    Stamps seen_;      // what the last look found
};

}  // namespace engine
