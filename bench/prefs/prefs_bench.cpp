#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "bench/support/paired_run.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sync_counting_vfs.h"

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

// A level at the game's pace: its writes some frames apart (a few milliseconds here, to keep the run
// short), then the save point's Sync(). Of the last run: the writes and the disk syncs made on the
// writing thread meanwhile, which the frames would wait for (the log's merges run on the store's own
// thread). The store's first write, which makes its log, comes before: the game makes it at start-up.
constexpr int kWritesPerLevel = 20;
constexpr auto kBetweenWrites = std::chrono::milliseconds(2);
constexpr double kSyncsHerePer1000WritesTarget = 1.0;
std::uint64_t paceWrites = 0;
std::uint64_t paceSyncsHere = 0;

void StoreLevelAtGamePace(benchmark::State& state) {
    const BenchFolder folder("store-paced");
    const auto store = engine::PreferenceStore::Open(folder.Path());
    int value = 0;
    store->SetInt("MoneyNumber", value);
    store->Sync();
    std::this_thread::sleep_for(kBetweenWrites);
    const std::uint64_t syncsBefore = engine::DiskSyncCountOnThisThread();
    for (auto _ : state) {
        for (int i = 0; i < kWritesPerLevel; ++i) {
            if (!store->SetInt("MoneyNumber", ++value)) {
                state.SkipWithError("write failed");
                return;
            }
            std::this_thread::sleep_for(kBetweenWrites);
        }
        store->Sync();
    }
    paceWrites = static_cast<std::uint64_t>(value);
    paceSyncsHere = engine::DiskSyncCountOnThisThread() - syncsBefore;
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

BENCHMARK(StoreSetInt)->UseRealTime();
BENCHMARK(StoreLevelAtGamePace)->UseRealTime()->Iterations(40);
BENCHMARK_CAPTURE(BareSqliteSetInt, Normal, "NORMAL")->UseRealTime();
BENCHMARK_CAPTURE(BareSqliteSetInt, SyncedEachWrite, "FULL")->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    using bench_support::Ratio;
    const int status = bench_support::RunWithRatios(
        argc, argv,
        {{"store SetInt / bare SQLite, same mode (WAL, synchronous=NORMAL)", "StoreSetInt/real_time",
          "BareSqliteSetInt/Normal/real_time", Ratio::Goal::AtMost, 1.5}});
    if (paceWrites == 0) {
        std::printf("store at the game's pace: disk syncs on the writing thread: not measured\n");
        return status;
    }
    const double perThousand = 1000.0 * static_cast<double>(paceSyncsHere) / static_cast<double>(paceWrites);
    std::printf(
        "store at the game's pace (levels of %d writes and a save point): disk syncs on the writing "
        "thread per 1000 writes: %.2f over %llu writes (target <= %.2f) %s\n",
        kWritesPerLevel, perThousand, static_cast<unsigned long long>(paceWrites),
        kSyncsHerePer1000WritesTarget, perThousand <= kSyncsHerePer1000WritesTarget ? "ok" : "MISSED");
    std::printf(
        "note: no ratio against BareSqliteSetInt/SyncedEachWrite (a sync at every write, as the store "
        "once did; shown for comparison): its time is the disk's sync latency, which other disk "
        "traffic moves several times over between runs, so the ratio said more of the disk than of "
        "the store. A player feels what a write costs beside SQLite's own (the ratio above) and "
        "whether the game's thread waits for the disk (counted here); a writer that never pauses "
        "(StoreSetInt) outruns the store's merging thread and merges the log itself now and then, "
        "by design\n");
    return status;
}
