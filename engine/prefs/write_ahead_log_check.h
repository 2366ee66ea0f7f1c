#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Damage found in a store's write-ahead log: the log's committed writes from `offset` on fail their
// checksums, so the database reads without them.
struct LogDamage {
    std::uint64_t offset = 0;      // of the first frame (or the header) that fails
    std::uint64_t lostFrames = 0;  // frames of this log at or after it, committed ones among them
    std::string what;              // one line: where and how the log is damaged
};

// Reads the log `file` (a store's `-wal`) the way SQLite recovers it. A log that is absent or empty, one
// whose frames all check out, and one that ends in a write cut short (no commit after the frame that
// fails, which a killed game leaves) give none: nothing committed is lost. Frames of an earlier run of
// the log (other salts) are its unused tail.
std::optional<LogDamage> CheckWriteAheadLog(const std::filesystem::path& file);

}  // namespace engine
