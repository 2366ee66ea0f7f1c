#include "engine/prefs/wal_syncer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/prefs/sync_counting_vfs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMilliseconds = 1000;
constexpr int kCheckpointAttempts = 200;

// A file descriptor closed when it goes.
class OpenFile {
public:
    explicit OpenFile(const fs::path& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Fd() const { return fd_; }

private:
    int fd_;
};

std::optional<std::string> SyncFile(const fs::path& path, int flags) {
    const OpenFile file(path, flags);
    if (file.Fd() < 0 || ::fsync(file.Fd()) != 0) {
        return path.string() + ": " + std::strerror(errno);
    }
    RecordDiskSync();
    return std::nullopt;
}

}  // namespace

void WalSyncer::ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

std::unique_ptr<WalSyncer> WalSyncer::Start(const fs::path& file, const char* vfs, std::string& reason) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs);
    Connection db(raw);
    if (opened != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened);
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMilliseconds);
    // Reading the journal mode also opens the log, which a checkpoint needs.
    const int configured = sqlite3_exec(
        db.get(), "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=1048576; PRAGMA journal_mode",
        nullptr, nullptr, nullptr);
    if (configured != SQLITE_OK) {
        reason = sqlite3_errmsg(db.get());
        return nullptr;
    }
    sqlite3_wal_autocheckpoint(db.get(), 0);
    return std::unique_ptr<WalSyncer>(new WalSyncer(file, std::move(db)));
}

WalSyncer::WalSyncer(fs::path file, Connection db)
    : file_(std::move(file)), log_(file_.string() + "-wal"), db_(std::move(db)), thread_([this] { Run(); }) {}

WalSyncer::~WalSyncer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalSyncer::Request() {
    {
        const std::lock_guard lock(mutex_);
        ++requested_;
    }
    wake_.notify_one();
}

void WalSyncer::RequestCheckpoint() {
    {
        const std::lock_guard lock(mutex_);
        ++requested_;
        checkpointWanted_ = true;
    }
    wake_.notify_one();
}

void WalSyncer::WaitUntilDone() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = requested_;
    done_.wait(lock, [&] { return completed_ >= target; });
}

std::optional<std::string> WalSyncer::TakeFailure() {
    const std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

void WalSyncer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return completed_ < requested_ || stopping_; });
        if (completed_ == requested_) {
            return;  // stopping, with nothing left to do
        }
        // Everything written before the requests so far is covered by the work that starts next.
        const std::uint64_t serving = requested_;
        const bool checkpoint = std::exchange(checkpointWanted_, false);
        lock.unlock();
        std::optional<std::string> failure = checkpoint ? Checkpoint() : SyncLog();
        lock.lock();
        if (failure && !failure_) {
            failure_ = std::move(failure);
        }
        completed_ = serving;
        done_.notify_all();
    }
}

std::optional<std::string> WalSyncer::SyncLog() {
    const OpenFile log(log_, O_RDONLY);
    if (log.Fd() < 0) {
        // No log: everything is in the database file, synced when the log was last merged into it.
        return errno == ENOENT ? std::nullopt : std::optional(log_.string() + ": " + std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(log.Fd(), &status) != 0 || ::fdatasync(log.Fd()) != 0) {
        return log_.string() + ": " + std::strerror(errno);
    }
    RecordDiskSync();
    if (status.st_ino == syncedLog_) {
        return std::nullopt;
    }
    // A new log, and maybe a new database file: their contents and their names in the folder. A
    // database file left empty beside a log would make SQLite drop the log.
    if (auto failure = SyncFile(file_, O_RDONLY)) {
        return failure;
    }
    if (auto failure =
            SyncFile(file_.parent_path().empty() ? "." : file_.parent_path(), O_RDONLY | O_DIRECTORY)) {
        return failure;
    }
    syncedLog_ = status.st_ino;
    return std::nullopt;
}

std::optional<std::string> WalSyncer::Checkpoint() {
    int result = SQLITE_OK;
    int logFrames = 0;
    int merged = 0;
    // A merge gives way to the writer's thread; this thread can wait. It syncs the log before it copies
    // the log's pages into the file, and the file after.
    for (int attempt = 0; attempt < kCheckpointAttempts; ++attempt) {
        result =
            sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &merged);
        if ((result & 0xff) != SQLITE_BUSY) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (result != SQLITE_OK || merged < logFrames) {
        // The writer went on meanwhile: the sync still covers everything asked for.
        return SyncLog();
    }
    if (auto failure = SyncNames()) {
        return failure;
    }
    if (logFrames <= 0) {
        return std::nullopt;
    }
    // Everything is in the file: a write here starts the log afresh (and cuts it back), syncing its new
    // header on this thread rather than in the writer's next write.
    std::string version = "0";
    sqlite3_exec(
        db_.get(), "PRAGMA user_version",
        [](void* out, int, char** cells, char**) {
            *static_cast<std::string*>(out) = cells[0] ? cells[0] : "0";
            return 0;
        },
        &version, nullptr);
    // Everything asked for is on the disk already: should the writer be busy, the log is started afresh
    // at a later merge.
    sqlite3_exec(db_.get(), ("PRAGMA user_version=" + version).c_str(), nullptr, nullptr, nullptr);
    return std::nullopt;
}

std::optional<std::string> WalSyncer::SyncNames() {
    struct stat status {};
    if (::stat(log_.c_str(), &status) != 0 || status.st_ino == syncedLog_) {
        return std::nullopt;
    }
    if (auto failure =
            SyncFile(file_.parent_path().empty() ? "." : file_.parent_path(), O_RDONLY | O_DIRECTORY)) {
        return failure;
    }
    syncedLog_ = status.st_ino;
    return std::nullopt;
}

}  // namespace engine
