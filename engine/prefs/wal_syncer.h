#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

// Brings the write-ahead log of a store file to the disk on a thread of its own, so that the thread
// writing the store never waits for the disk. A sync flushes the log file (the first one also the
// database file and their folder, which may be new); a checkpoint merges the log into the database file
// (syncing both) and starts the log afresh. Requests that arrive while one runs are served together.
class WalSyncer {
public:
    // Opens a connection of its own to `file`, which must already be a store in write-ahead-log mode.
    // Null with `reason` set when that fails.
    static std::unique_ptr<WalSyncer> Start(const std::filesystem::path& file, const char* vfs,
                                            std::string& reason);

    // Runs the syncs still asked for, then stops.
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // Asks for everything written so far to reach the disk; returns at once.
    void Request();
    // Asks for the log to be merged into the database file (which also syncs); returns at once.
    void RequestCheckpoint();
    // Blocks until every request made so far has been served.
    void WaitUntilDone();
    // The first failure since the last call, for the owner to report on its own thread.
    std::optional<std::string> TakeFailure();

private:
    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

    WalSyncer(std::filesystem::path file, Connection db);
    void Run();
    // Each returns the failure, if any.
    std::optional<std::string> SyncLog();
    // Merges the log into the file and starts it afresh.
    std::optional<std::string> Checkpoint();
    // Syncs the folder, which holds the names of a new log and database file.
    std::optional<std::string> SyncNames();

    const std::filesystem::path file_;
    const std::filesystem::path log_;
    Connection db_;
    // The log file whose folder entry is known to be on the disk (0: none yet).
    ino_t syncedLog_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t requested_ = 0;
    std::uint64_t completed_ = 0;
    bool checkpointWanted_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::thread thread_;  // last: started once everything it uses exists
};

}  // namespace engine
