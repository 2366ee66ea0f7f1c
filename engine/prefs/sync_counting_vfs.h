#pragma once

#include <cstdint>

namespace engine {

// The name of an SQLite file system that is the platform's own with every file sync counted; it is
// registered on first use. The preference stores open their files through it, so that the disk syncs a
// store makes can be told apart from its writes (tests, benchmarks).
const char* SyncCountingVfsName();

// Disk syncs made for the preference stores of the process so far: through that file system, and those
// the stores make themselves (RecordDiskSync).
std::uint64_t DiskSyncCount();
// Those made on the calling thread: a thread that draws frames should make none.
std::uint64_t DiskSyncCountOnThisThread();
void RecordDiskSync();

}  // namespace engine
