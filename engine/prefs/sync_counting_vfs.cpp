/*
 * Wraps SQLite's default file system in one that forwards each file operation and counts the syncs
 * on the way. SyncCountingVfsName registers the wrapper once; from then on Open lets the base file
 * system open the file and installs our method table, through which SQLite's later calls arrive.
 * Sync reports to RecordDiskSync, which other code can also call for syncs that bypass SQLite. The
 * counts are kept per process and per thread.
 */
#include "engine/prefs/sync_counting_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

constexpr const char* kName = "room-runner-sync-counting";

std::atomic<std::uint64_t> syncs{0};
thread_local std::uint64_t syncsOnThisThread = 0;
// Set once, before the wrapper is registered, so Open never sees it null; read-only afterwards.
sqlite3_vfs* base = nullptr;

// Our file record, followed in the same allocation by the base file system's own.
struct CountingFile {
    sqlite3_file header;
    // The base's record starts at the first byte after ours, which holds only because szOsFile
    // reserves room for both.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file)->Real();
}

int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
// Counts before forwarding, so a sync that fails is counted too.
int Sync(sqlite3_file* file, int flags) {
    RecordDiskSync();
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* reserved) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, mapped);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, pages);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, pages);
}

// SQLite looks at the shared-memory methods from version 2 on and at the fetch methods from
// version 3 on; a lower number would hide them.
const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<CountingFile*>(file);
    // Clears our part only; the base's xOpen fills in the part behind it.
    std::memset(counting, 0, sizeof(CountingFile));
    // The base gets itself as the first argument, not our wrapper, since its xOpen may read its
    // own fields from there.
    const int result = base->xOpen(base, name, counting->Real(), flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set; the base's file is closed with ours.
    counting->header.pMethods = counting->Real()->pMethods ? &kMethods : nullptr;
    return result;
}

}  // namespace

const char* SyncCountingVfsName() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        base = sqlite3_vfs_find(nullptr);
        // The copy keeps the base's other methods, such as those that delete files or tell the
        // time. It is static because SQLite holds the pointer after registration.
        static sqlite3_vfs vfs = *base;
        // SQLite allocates this many bytes per file: with an 8-byte header and a base record of
        // 120, 128.
        vfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + base->szOsFile;
        vfs.zName = kName;
        vfs.pNext = nullptr;
        vfs.xOpen = Open;
        // Zero leaves the default file system as it was, so only connections that ask for this
        // name are counted.
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}

std::uint64_t DiskSyncCount() {
    // Relaxed order is enough: the number guards no other data.
    return syncs.load(std::memory_order_relaxed);
}

std::uint64_t DiskSyncCountOnThisThread() {
    return syncsOnThisThread;
}

void RecordDiskSync() {
    ++syncsOnThisThread;
    syncs.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
