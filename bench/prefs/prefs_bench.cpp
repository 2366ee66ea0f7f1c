/*
 * Times storing a growing integer under one key, once through engine::PreferenceStore and once
 * through direct SQLite calls, so that the store's own cost shows as a ratio. Both benchmark
 * functions work in a folder of their own, prepare everything before the timed loop and stop at
 * the first failed write. main pairs the results by benchmark name and gives each pair an upper
 * bound.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "bench/support/paired_run.h"
#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

// Every side writes to a real file on the same disk.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("room-runner-bench-prefs-" + std::to_string(::getpid()) + "-" + name)) {
        // Process ids are reused, so a killed run may have left a folder of this name; removing it
        // makes the database start empty.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void StoreSetInt(benchmark::State& state) {
    const BenchFolder folder("store");
    // Declared after folder, so it is destroyed before the directory is removed.
    const auto store = engine::PreferenceStore::Open(folder.Path());
    int value = 0;
    for (auto _ : state) {
        if (!store->SetInt("MoneyNumber", ++value)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

// The same table and statement as the store, with nothing around them, in `synchronous` mode: NORMAL
// is the store's own (a commit reaches the log, unsynced), FULL syncs every commit as the store once did.
void BareSqliteSetInt(benchmark::State& state, const char* synchronous) {
    const BenchFolder folder(std::string("bare-") + synchronous);
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder.Path() / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    const std::string setup =
        std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + synchronous +
        "; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
    sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                       SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    const std::string key = "MoneyNumber";
    int value = 0;
    for (auto _ : state) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so key has to outlive the
        // loop.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 2, ++value);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError("write failed");
            break;
        }
        // Without the reset, the next pass could not bind new values to the statement.
        sqlite3_reset(upsert);
    }
    // sqlite3_close refuses to close while a statement is still unfinalized, so this order
    // matters.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

// Waiting for the disk uses no CPU time, so wall time is measured; this also adds the "/real_time"
// suffix that main's names need.
BENCHMARK(StoreSetInt)->UseRealTime();
BENCHMARK_CAPTURE(BareSqliteSetInt, Normal, "NORMAL")->UseRealTime();
BENCHMARK_CAPTURE(BareSqliteSetInt, SyncedEachWrite, "FULL")->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    using bench_support::Ratio;
    return bench_support::RunWithRatios(
        argc, argv,
        {{"store SetInt / bare SQLite, same mode (WAL, synchronous=NORMAL)", "StoreSetInt/real_time",
          "BareSqliteSetInt/Normal/real_time", Ratio::Goal::AtMost, 1.5},
         {"store SetInt / bare SQLite syncing each write (the store before)", "StoreSetInt/real_time",
          "BareSqliteSetInt/SyncedEachWrite/real_time", Ratio::Goal::AtMost, 0.1}});
}
