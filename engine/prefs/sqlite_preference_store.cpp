#include "engine/prefs/sqlite_preference_store.h"

#include <sqlite3.h>

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/log/log.h"
#include "engine/prefs/aside_name.h"
#include "engine/prefs/sync_counting_vfs.h"
#include "engine/prefs/wal_syncer.h"
#include "engine/prefs/write_ahead_log_check.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Failure = SqlitePreferenceStore::Failure;

// The value column has no declared type, so SQLite keeps each value as the integer or text it was given.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// Another instance of the game writing the same file holds the lock only for one short write.
constexpr int kBusyTimeoutMilliseconds = 1000;
constexpr std::size_t kReportLength = 200;
constexpr const char* kCopyName = "prefs.db";
// Besides each Sync(), the log is merged back into the file (off the writer's thread) once it holds this
// many pages, 3 MiB: several hundred writes. Should that thread fall behind (writes without a pause), the
// writer merges it itself at 3.75 MiB, so that the log never reaches 4 MiB.
constexpr int kCheckpointPages = 768;
constexpr int kMergeHerePages = 960;
constexpr int kMergeHereAttempts = 1000;
// A log started afresh is cut back to this size, leaving room for a level's writes.
constexpr const char* kLogSizeLimit = "PRAGMA journal_size_limit=1048576";

Failure Classify(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::NotAStore : Failure::Unavailable;
}

using Problem = SqlitePreferenceStore::Problem;

// Failures of the medium rather than of the store: nothing more can be written.
bool CannotWrite(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

std::optional<Problem> ProblemOf(sqlite3* db, int result) {
    if (result == SQLITE_OK) {
        return std::nullopt;
    }
    return Problem{Classify(result), sqlite3_errmsg(db)};
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Runs a statement that yields one text cell (the pragmas); `text` is empty when it yields none.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* raw = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (result != SQLITE_OK) {
        return result;
    }
    result = sqlite3_step(raw);
    if (result == SQLITE_ROW) {
        const auto* cell = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        text = cell ? cell : "";
        result = SQLITE_OK;
    } else if (result == SQLITE_DONE) {
        text.clear();
        result = SQLITE_OK;
    }
    sqlite3_finalize(raw);
    return result;
}

// Reads the whole file before anything is written, so that a file found unreadable keeps its bytes: the
// table is only created when absent.
std::optional<Problem> CheckReadable(sqlite3* db) {
    std::string check;
    if (auto problem = ProblemOf(db, QueryText(db, "PRAGMA quick_check", check))) {
        return problem;
    }
    if (check != "ok") {
        // The report of the first damage found, on one line.
        std::replace(check.begin(), check.end(), '\n', ' ');
        return Problem{Failure::NotAStore, "integrity check: " + check.substr(0, kReportLength)};
    }
    return ProblemOf(db, sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr));
}

// Commits reach the log without a sync, which is enough to survive a killed process; the syncer makes
// them safe from a power loss. Where no log can be kept, every commit is synced instead. For an existing
// file this comes after the checks, because switching to the log rewrites the file's header.
std::optional<Problem> UseWriteAheadLog(sqlite3* db, const fs::path& file, bool& inLog) {
    std::string mode;
    if (auto problem = ProblemOf(db, QueryText(db, "PRAGMA journal_mode=WAL", mode))) {
        return problem;
    }
    inLog = mode == "wal";
    if (!inLog) {
        LogWarning("Preference store " + file.string() + " cannot use a write-ahead log; journal mode is " +
                   mode + ", and every write waits for the disk");
    }
    return std::nullopt;
}

std::optional<Problem> SetSyncing(sqlite3* db, const char* mode) {
    return ProblemOf(
        db, sqlite3_exec(db, (std::string("PRAGMA synchronous=") + mode).c_str(), nullptr, nullptr, nullptr));
}

// Rewrites the file's user version unchanged: a write that finds a store that can be read but not
// written (a read-only medium, a full disk) before the game relies on it.
int ProbeWrite(sqlite3* db) {
    std::string version;
    if (const int result = QueryText(db, "PRAGMA user_version", version); result != SQLITE_OK) {
        return result;
    }
    const std::string probe = "PRAGMA user_version=" + version;
    return sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr);
}

// A disk without room: the file can be read and may take writes again later.
bool IsFull(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_FULL || result == SQLITE_IOERR_WRITE;
}

// Before SQLite reads the log (and drops what fails its checks), a damaged one is copied aside and
// reported: what it lost is named, and nothing of it is gone.
void CheckLog(const fs::path& file) {
    const fs::path log = WithSuffix(file, "-wal");
    const std::optional<LogDamage> damage = CheckWriteAheadLog(log);
    if (!damage) {
        return;
    }
    std::error_code error;
    const fs::path copy = AsideName(log, "damaged", error);
    if (!error) {
        fs::copy_file(log, copy, error);
    }
    LogWarning("Preference store " + file.string() + " found its log damaged: " + damage->what +
               "; the values of the writes before it are used (the last level played may be lost)" +
               (error ? ", and the log could not be copied aside (" + error.message() + ")"
                      : "; the log is copied to " + copy.string()));
}

// Whether the log beside `file` holds no frames (absent or empty): a log started afresh has no old
// frames that an unsynced header could bring back.
bool LogIsEmpty(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(fs::path(file.string() + "-wal"), error);
    return error || size == 0;
}

// A file without a single page (just created, or left empty) has no bytes to keep.
bool IsEmpty(sqlite3* db) {
    std::string pages;
    return QueryText(db, "PRAGMA page_count", pages) == SQLITE_OK && pages == "0";
}

using Entries = std::map<std::string, PreferenceStore::Value, std::less<>>;

// Steps a query of key and value rows to its end; nothing when a step fails.
std::optional<Entries> ReadEntries(sqlite3_stmt* statement) {
    Entries entries;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto text = [statement](int column) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(bytes ? bytes : "",
                               static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        };
        PreferenceStore::Value value;
        if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
            value = static_cast<int>(sqlite3_column_int64(statement, 1));
        } else {
            value = text(1);
        }
        entries.emplace(text(0), std::move(value));
    }
    if (result != SQLITE_DONE) {
        return std::nullopt;
    }
    return entries;
}

// A file name as an SQLite URI path: every byte but the plainest percent-encoded.
std::string UriPath(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri;
}

// Reads every row through a read-only connection opened as `uri`.
std::optional<Entries> ReadOnly(const std::string& uri, std::string& reason,
                                int flags = SQLITE_OPEN_READONLY) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(uri.c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened);
        return std::nullopt;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db.get());
        return std::nullopt;
    }
    std::optional<Entries> entries = ReadEntries(statement);
    if (!entries) {
        reason = sqlite3_errmsg(db.get());
    }
    sqlite3_finalize(statement);
    return entries;
}

// Reads the values of `file` with its log from copies in a private temporary folder.
std::optional<Entries> ReadCopy(const fs::path& file, std::string& reason) {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "room-runner-prefs-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data())) {
        reason = "no temporary folder: " + (error ? error.message() : std::string(std::strerror(errno)));
        return std::nullopt;
    }
    const fs::path folder = pattern;
    const fs::path copy = folder / kCopyName;
    std::optional<Entries> entries;
    fs::copy_file(file, copy, error);
    if (!error && !LogIsEmpty(file)) {
        fs::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"), error);
    }
    if (error) {
        reason = "cannot copy it: " + error.message();
    } else {
        entries = ReadOnly(UriPath(copy), reason, SQLITE_OPEN_READWRITE);
    }
    fs::remove_all(folder, error);
    return entries;
}

class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

}  // namespace

void SqlitePreferenceStore::ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(PassKey, fs::path file, Connection db)
    : file_(std::move(file)), db_(std::move(db)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The last sync: what was written before the game closed reaches the disk.
    if (syncer_) {
        Sync();
        WaitUntilSynced();
    }
    // The merge just made may have left room for the values held in memory.
    if (held_ && WriteHeld()) {
        held_.reset();
        if (syncer_) {
            syncer_->RequestCheckpoint();
            WaitUntilSynced();
        }
    }
    if (held_ && (held_->cleared || !held_->changes.empty())) {
        LogWarning("Preference store " + file_.string() + " still cannot be written: the " +
                   std::to_string(held_->changes.size()) + " changes kept in memory are lost");
    }
}

SqlitePreferenceStore::Opened SqlitePreferenceStore::OpenFile(const fs::path& file) {
    const auto failed = [](Problem problem) {
        return Opened{nullptr, problem.failure, std::move(problem.reason)};
    };
    CheckLog(file);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       SyncCountingVfsName());
    Connection db(raw);
    if (opened != SQLITE_OK) {
        return failed({Classify(opened), db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened)});
    }
    // Until the file has passed its checks, closing must neither merge the log into it nor delete the log.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMilliseconds);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return failed({Failure::Unavailable, "the file is read-only"});
    }
    // A new file takes the log before its table is made, with no syncs: there is nothing to lose yet.
    const bool fresh = IsEmpty(db.get());
    bool inLog = false;
    if (fresh) {
        if (auto problem = SetSyncing(db.get(), "OFF")) {
            return failed(std::move(*problem));
        }
        if (auto problem = UseWriteAheadLog(db.get(), file, inLog)) {
            return failed(std::move(*problem));
        }
    }
    if (auto problem = CheckReadable(db.get())) {
        return failed(std::move(*problem));
    }

    auto store = std::make_unique<SqlitePreferenceStore>(PassKey(), file, std::move(db));
    sqlite3* connection = store->db_.get();
    if (auto problem = store->PrepareStatements()) {
        return failed(std::move(*problem));
    }
    if (!fresh) {
        if (auto problem = UseWriteAheadLog(connection, file, inLog)) {
            return failed(std::move(*problem));
        }
    }
    // The first write into an empty log writes its header, which SQLite syncs at once unless syncing is
    // off; the syncer's first sync takes care of it instead, off the writer's thread.
    const bool unsyncedStart = inLog && (fresh || LogIsEmpty(file));
    if (auto problem = SetSyncing(connection, unsyncedStart ? "OFF" : inLog ? "NORMAL" : "FULL")) {
        return failed(std::move(*problem));
    }
    // A full disk still reads: the store keeps its values in memory until the disk takes writes again.
    if (const int probed = ProbeWrite(connection); IsFull(probed)) {
        store->Hold(sqlite3_errmsg(connection));
    } else if (probed != SQLITE_OK) {
        return failed({Classify(probed), sqlite3_errmsg(connection)});
    }
    if (auto problem = SetSyncing(connection, inLog ? "NORMAL" : "FULL")) {
        return failed(std::move(*problem));
    }
    sqlite3_exec(connection, kLogSizeLimit, nullptr, nullptr, nullptr);
    if (inLog) {
        if (auto problem = store->StartSyncer()) {
            return failed(std::move(*problem));
        }
        if (unsyncedStart) {
            store->syncer_->Request();
        }
    }
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {std::move(store), Failure::None, {}};
}

std::optional<Problem> SqlitePreferenceStore::StartSyncer() {
    std::string reason;
    syncer_ = WalSyncer::Start(file_, SyncCountingVfsName(), reason);
    if (!syncer_) {
        return Problem{Failure::Unavailable, reason};
    }
    // The log is merged back by the syncer, never by a commit on the writer's thread.
    sqlite3_wal_hook(db_.get(), &SqlitePreferenceStore::OnCommit, this);
    return std::nullopt;
}

int SqlitePreferenceStore::OnCommit(void* store, sqlite3* db, const char*, int logPages) {
    if (logPages >= kMergeHerePages) {
        // Waits for a merge running on the syncer's thread (which holds the merge lock without waiting
        // for anyone), merges what is left and has the next write start the log afresh.
        for (int attempt = 0; attempt < kMergeHereAttempts; ++attempt) {
            const int result =
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
            if ((result & 0xff) != SQLITE_BUSY) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else if (logPages >= kCheckpointPages) {
        static_cast<SqlitePreferenceStore*>(store)->syncer_->RequestCheckpoint();
    }
    return SQLITE_OK;
}

void SqlitePreferenceStore::Sync() {
    ReportSyncFailure();
    if (held_ && WriteHeld()) {
        held_.reset();
        Log("Preference store " + file_.string() +
            " takes writes again: the values kept in memory are saved");
    }
    // While values are held, a merge may make room in the log for the next try.
    if (syncer_ && (std::exchange(unsynced_, false) || held_)) {
        syncer_->RequestCheckpoint();
    }
}

void SqlitePreferenceStore::WaitUntilSynced() {
    if (syncer_) {
        syncer_->WaitUntilDone();
    }
    ReportSyncFailure();
}

void SqlitePreferenceStore::ReportSyncFailure() {
    if (const auto failure = syncer_ ? syncer_->TakeFailure() : std::nullopt) {
        LogWarning("Preference store " + file_.string() +
                   " could not sync its log to the disk; the latest writes are safe from a closed game "
                   "but not from a power loss: " +
                   *failure);
    }
}

std::optional<Problem> SqlitePreferenceStore::PrepareStatements() {
    const std::pair<Statement*, const char*> statements[] = {
        {&select_, "SELECT value FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&selectAll_, "SELECT key, value FROM prefs ORDER BY key"},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* prepared = nullptr;
        const int result =
            sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        statement->reset(prepared);
        if (result != SQLITE_OK) {
            // A plain error here means a table of that name with other columns: not our store.
            const Failure failure = (result & 0xff) == SQLITE_ERROR ? Failure::NotAStore : Classify(result);
            return Problem{failure, sqlite3_errmsg(db_.get())};
        }
    }
    return std::nullopt;
}

bool SqlitePreferenceStore::Lookup(std::string_view key) const {
    sqlite3_stmt* statement = select_.get();
    int result = BindText(statement, 1, key);
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
    }
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        LogFailure("read", key);
    }
    return false;
}

int SqlitePreferenceStore::Run(sqlite3_stmt* statement, int bindResult, std::string_view action,
                               std::optional<std::string_view> key) {
    const ResetOnExit reset(statement);
    const int result = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    if (result == SQLITE_DONE) {
        unsynced_ = true;
    } else if (!CannotWrite(result)) {
        LogFailure(action, key);
    }
    return result;
}

int SqlitePreferenceStore::BindAndRun(std::string_view key, const std::optional<Value>& value) {
    if (!value) {
        return Run(delete_.get(), BindText(delete_.get(), 1, key), "delete", key);
    }
    sqlite3_stmt* statement = upsert_.get();
    int bound = BindText(statement, 1, key);
    if (bound == SQLITE_OK) {
        bound = std::holds_alternative<int>(*value) ? sqlite3_bind_int64(statement, 2, std::get<int>(*value))
                                                    : BindText(statement, 2, std::get<std::string>(*value));
    }
    return Run(statement, bound, "write", key);
}

bool SqlitePreferenceStore::Put(std::string_view key, const std::optional<Value>& value) {
    if (held_) {
        Keep(key, value);
        return true;
    }
    const int result = BindAndRun(key, value);
    if (result == SQLITE_DONE) {
        return true;
    }
    if (!CannotWrite(result)) {
        return false;
    }
    Hold(sqlite3_errmsg(db_.get()));
    Keep(key, value);
    return true;
}

void SqlitePreferenceStore::Hold(std::string_view reason) {
    Held held;
    if (auto entries = ReadEntries(selectAll_.get())) {
        held.values = std::move(*entries);
    } else {
        LogFailure("list its keys", std::nullopt);
    }
    sqlite3_reset(selectAll_.get());
    held_ = std::move(held);
    // Saying so once a run is enough: the store tries again at each sync, quietly.
    if (!std::exchange(cannotWrite_, true)) {
        LogWarning("Preference store " + file_.string() + " cannot be written (" + std::string(reason) +
                   "); the game goes on with its values in memory and saves them once the disk takes "
                   "writes again (tried at each level and setting); until then a closed game loses them");
    }
}

void SqlitePreferenceStore::Keep(std::string_view key, const std::optional<Value>& value) {
    Apply(held_->values, key, value);
    held_->changes.insert_or_assign(std::string(key), value);
}

bool SqlitePreferenceStore::WriteHeld() {
    sqlite3* db = db_.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    bool written =
        !held_->cleared || Run(deleteAll_.get(), SQLITE_OK, "delete every key", std::nullopt) == SQLITE_DONE;
    for (auto change = held_->changes.begin(); written && change != held_->changes.end(); ++change) {
        written = BindAndRun(change->first, change->second) == SQLITE_DONE;
    }
    if (written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return false;
}

void SqlitePreferenceStore::LogFailure(std::string_view action, std::optional<std::string_view> key) const {
    std::string what(action);
    if (key) {
        what += " \"" + std::string(*key) + "\"";
    }
    LogError("Preference store " + file_.string() + " could not " + what + ": " + sqlite3_errmsg(db_.get()));
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    if (held_) {
        const auto found = held_->values.find(key);
        const int* value = found == held_->values.end() ? nullptr : std::get_if<int>(&found->second);
        return value ? *value : defaultValue;
    }
    const ResetOnExit reset(select_.get());
    if (!Lookup(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 value = sqlite3_column_int64(select_.get(), 0);
    return std::in_range<int>(value) ? static_cast<int>(value) : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (held_) {
        const auto found = held_->values.find(key);
        const std::string* value =
            found == held_->values.end() ? nullptr : std::get_if<std::string>(&found->second);
        return value ? *value : std::string(defaultValue);
    }
    const ResetOnExit reset(select_.get());
    if (!Lookup(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_.get(), 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select_.get(), 0)));
}

bool SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    return Put(key, Value(value));
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, Value(std::string(value)));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    if (held_) {
        return held_->values.contains(key);
    }
    const ResetOnExit reset(select_.get());
    return Lookup(key);
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    return Put(key, std::nullopt);
}

std::map<std::string, PreferenceStore::Value, std::less<>> SqlitePreferenceStore::Entries() const {
    if (held_) {
        return held_->values;
    }
    sqlite3_stmt* statement = selectAll_.get();
    const ResetOnExit reset(statement);
    auto entries = ReadEntries(statement);
    if (!entries) {
        LogFailure("list its keys", std::nullopt);
        return {};
    }
    return std::move(*entries);
}

std::optional<Entries> SqlitePreferenceStore::ReadValues(const fs::path& file, std::string& reason) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        reason = error ? error.message() : "not a file";
        return std::nullopt;
    }
    const std::string uri = UriPath(file);
    if (auto entries = ReadOnly(uri + "?mode=ro", reason)) {
        return entries;
    }
    // On a read-only medium the log's shared index cannot be made beside it: a copy of the file and its
    // log elsewhere reads the same values.
    if (auto entries = ReadCopy(file, reason)) {
        return entries;
    }
    const std::string unread = reason;
    auto entries = ReadOnly(uri + "?immutable=1", reason);
    if (entries && !LogIsEmpty(file)) {
        LogWarning("Preference store " + file.string() + ": its log cannot be read (" + unread +
                   "); only the values merged into the file before it are used");
    }
    return entries;
}

bool SqlitePreferenceStore::DeleteAll() {
    if (!held_) {
        const int result = Run(deleteAll_.get(), SQLITE_OK, "delete every key", std::nullopt);
        if (result == SQLITE_DONE) {
            return true;
        }
        if (!CannotWrite(result)) {
            return false;
        }
        Hold(sqlite3_errmsg(db_.get()));
    }
    held_->values.clear();
    held_->changes.clear();
    held_->cleared = true;
    return true;
}

}  // namespace engine
