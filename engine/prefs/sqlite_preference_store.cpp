#include "engine/prefs/sqlite_preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/log/log.h"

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

Failure Classify(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::NotAStore : Failure::Unavailable;
}

using Problem = SqlitePreferenceStore::Problem;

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

// Comes after the checks because switching to the write-ahead log rewrites the file's header.
std::optional<Problem> UseDurableLog(sqlite3* db, const fs::path& file) {
    std::string mode;
    if (auto problem = ProblemOf(db, QueryText(db, "PRAGMA journal_mode=WAL", mode))) {
        return problem;
    }
    if (mode != "wal") {
        LogWarning("Preference store " + file.string() + " cannot use a write-ahead log; journal mode is " +
                   mode);
    }
    return ProblemOf(db, sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr));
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

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

SqlitePreferenceStore::Opened SqlitePreferenceStore::OpenFile(const fs::path& file) {
    const auto failed = [](Problem problem) {
        return Opened{nullptr, problem.failure, std::move(problem.reason)};
    };
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    if (auto problem = CheckReadable(db.get())) {
        return failed(std::move(*problem));
    }

    auto store = std::make_unique<SqlitePreferenceStore>(PassKey(), file, std::move(db));
    if (auto problem = store->PrepareStatements()) {
        return failed(std::move(*problem));
    }
    if (auto problem = UseDurableLog(store->db_.get(), file)) {
        return failed(std::move(*problem));
    }
    sqlite3_db_config(store->db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {std::move(store), Failure::None, {}};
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

bool SqlitePreferenceStore::Finish(sqlite3_stmt* statement, int bindResult, std::string_view action,
                                   std::optional<std::string_view> key) const {
    const int result = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    if (result == SQLITE_DONE) {
        return true;
    }
    LogFailure(action, key);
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
    const ResetOnExit reset(select_.get());
    if (!Lookup(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 value = sqlite3_column_int64(select_.get(), 0);
    return std::in_range<int>(value) ? static_cast<int>(value) : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const ResetOnExit reset(select_.get());
    if (!Lookup(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_.get(), 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select_.get(), 0)));
}

bool SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    sqlite3_stmt* statement = upsert_.get();
    const ResetOnExit reset(statement);
    int bound = BindText(statement, 1, key);
    if (bound == SQLITE_OK) {
        bound = sqlite3_bind_int64(statement, 2, value);
    }
    return Finish(statement, bound, "write", key);
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* statement = upsert_.get();
    const ResetOnExit reset(statement);
    int bound = BindText(statement, 1, key);
    if (bound == SQLITE_OK) {
        bound = BindText(statement, 2, value);
    }
    return Finish(statement, bound, "write", key);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    const ResetOnExit reset(select_.get());
    return Lookup(key);
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    const ResetOnExit reset(delete_.get());
    return Finish(delete_.get(), BindText(delete_.get(), 1, key), "delete", key);
}

std::map<std::string, PreferenceStore::Value, std::less<>> SqlitePreferenceStore::Entries() const {
    sqlite3_stmt* statement = selectAll_.get();
    const ResetOnExit reset(statement);
    std::map<std::string, Value, std::less<>> entries;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto text = [statement](int column) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(bytes ? bytes : "",
                               static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        };
        Value value;
        if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
            value = static_cast<int>(sqlite3_column_int64(statement, 1));
        } else {
            value = text(1);
        }
        entries.emplace(text(0), std::move(value));
    }
    if (result != SQLITE_DONE) {
        LogFailure("list its keys", std::nullopt);
    }
    return entries;
}

bool SqlitePreferenceStore::DeleteAll() {
    const ResetOnExit reset(deleteAll_.get());
    return Finish(deleteAll_.get(), SQLITE_OK, "delete every key", std::nullopt);
}

}  // namespace engine
