/*
 * Compares folder scans to find files that changed and then held still. Look checks each file
 * against two maps: the previous scan tells whether it has settled, the last reported state tells
 * whether that is news. The constructor fills both from one scan, so files already present are not
 * reported.
 */
#include "engine/assets/folder_watch.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

FolderWatch::FolderWatch(fs::path root) : root_(std::move(root)), reported_(Scan()), seen_(reported_) {}

FolderWatch::Stamps FolderWatch::Scan() const {
    Stamps stamps;
    std::error_code error;
    fs::recursive_directory_iterator entry(root_, fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        // Kept apart from `error`, which ends the loop: a file that cannot be examined is only
        // skipped.
        std::error_code unreadable;
        if (!entry->is_regular_file(unreadable)) {
            continue;
        }
        Stamp stamp;
        stamp.size = entry->file_size(unreadable);
        stamp.written = entry->last_write_time(unreadable);
        if (!unreadable) {
            stamps.emplace(entry->path().lexically_relative(root_).generic_string(), stamp);
        }
    }
    return stamps;
}

std::vector<FolderWatch::Change> FolderWatch::Look() {
    Stamps now = Scan();
    std::vector<Change> changes;
    // A file is settled when this look found it as the last one did; it is a change when that differs
    // from what was reported.
    const auto settle = [&](const fs::path& file, const Stamp* current) {
        const auto before = seen_.find(file);
        const Stamp* previous = before == seen_.end() ? nullptr : &before->second;
        // Two null pointers also count as still: a file must be absent in two looks running to be
        // reported removed. Likewise, a file that grows from 10 to 20 bytes is reported by the
        // second look that finds 20.
        const bool still = current && previous ? *current == *previous : current == previous;
        if (!still) {
            return;
        }
        const auto reported = reported_.find(file);
        if (!current && reported != reported_.end()) {
            reported_.erase(reported);
            changes.push_back({file, true});
        } else if (current && (reported == reported_.end() || !(reported->second == *current))) {
            reported_[file] = *current;
            changes.push_back({file, false});
        }
    };
    for (const auto& [file, stamp] : now) {
        settle(file, &stamp);
    }
    for (auto reported = reported_.begin(); reported != reported_.end();) {
        const fs::path file = (reported++)->first;  // settle may erase the entry
        if (!now.contains(file)) {
            settle(file, nullptr);
        }
    }
    // Only now, since settle compares against the previous look.
    seen_ = std::move(now);
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.file < b.file; });
    return changes;
}

}  // namespace engine
