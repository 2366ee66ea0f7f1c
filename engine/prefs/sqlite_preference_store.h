#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class WalSyncer;

// The store in an SQLite file in write-ahead-log mode. A write that returned true has reached the
// operating system: it survives the process being killed. Writes do not wait for the disk; on a thread
// of the store's own, Sync() merges the log into the file (which syncs both) and starts it afresh, as
// does a log grown past 3 MiB, so the log stays below 4 MiB; closing merges it too. A power loss may cost
// the writes since the last of those, and a damaged log no more (it is copied aside with a warning at
// open). One row per key; the value column holds an integer or a text, so writing the other type
// replaces the value. Once a write fails because the medium cannot take it (full, read-only), one
// warning says so and the store keeps every value in memory from then on, so the game plays on as
// before; each Sync() tries to write the changes so kept, and once that succeeds the file is used again.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class Failure {
        None,
        Unavailable,  // the file cannot be opened or written; it is left as it is
        NotAStore,    // the file is not a readable database with our table
    };
    struct Problem {
        Failure failure;
        std::string reason;
    };
    struct Opened {
        std::unique_ptr<SqlitePreferenceStore> store;  // null unless failure is None
        Failure failure = Failure::None;
        std::string reason;
    };

    // Opens the file, creating it when missing. A file found unreadable is not modified.
    static Opened OpenFile(const std::filesystem::path& file);
    // Every value of a store file that can be read but not written, without changing it; nothing when
    // the file cannot be read either (`reason` says why).
    static std::optional<std::map<std::string, Value, std::less<>>> ReadValues(
        const std::filesystem::path& file, std::string& reason);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::map<std::string, Value, std::less<>> Entries() const override;
    void Sync() override;

    // Blocks until every sync asked for so far has reached the disk: for tests and tools.
    void WaitUntilSynced();

private:
    // Lets OpenFile build the store through make_unique while nobody else can.
    struct PassKey {
        explicit PassKey() = default;
    };
    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

public:
    SqlitePreferenceStore(PassKey, std::filesystem::path file, Connection db);

private:
    // Every value, and the changes the file has not taken yet (none: a deleted key).
    struct Held {
        Values values;
        std::map<std::string, std::optional<Value>, std::less<>> changes;
        bool cleared = false;  // every key was deleted before `changes`
    };

    std::optional<Problem> PrepareStatements();
    std::optional<Problem> StartSyncer();
    // Called after each commit with the length of the log in pages.
    static int OnCommit(void* store, sqlite3* db, const char* name, int logPages);
    void ReportSyncFailure();
    // Steps the lookup of `key`: true with the value column ready when the key exists. The caller
    // resets the statement.
    bool Lookup(std::string_view key) const;
    // Writes `value` under `key` (none: deletes it), into the file or, once it cannot take writes, into
    // memory.
    bool Put(std::string_view key, const std::optional<Value>& value);
    // Runs a write whose binding ended with `bindResult`: the SQLite result, with a failure other than
    // the medium's logged.
    int Run(sqlite3_stmt* statement, int bindResult, std::string_view action,
            std::optional<std::string_view> key);
    int BindAndRun(std::string_view key, const std::optional<Value>& value);
    // From a write the medium refused on: every value is kept in memory, with one warning per run.
    void Hold(std::string_view reason);
    void Keep(std::string_view key, const std::optional<Value>& value);
    // Writes the changes held in memory in one transaction; true when the file has them all.
    bool WriteHeld();
    void LogFailure(std::string_view action, std::optional<std::string_view> key) const;

    std::filesystem::path file_;
    Connection db_;  // before the statements, so that they are finalized first
    Statement select_;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
    Statement selectAll_;
    bool unsynced_ = false;     // written since the last sync was asked for
    bool cannotWrite_ = false;  // a write failed for the medium's sake, which was reported
    std::optional<Held> held_;  // while the medium refuses writes
    // Last, so that it has synced and stopped before the connection closes.
    std::unique_ptr<WalSyncer> syncer_;
};

}  // namespace engine
