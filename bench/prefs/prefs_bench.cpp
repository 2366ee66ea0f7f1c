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

// Both sides write to a real file on the same disk, so each write pays the same sync.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("room-runner-bench-prefs-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() {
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
    const auto store = engine::PreferenceStore::Open(folder.Path());
    int value = 0;
    for (auto _ : state) {
        if (!store->SetInt("MoneyNumber", ++value)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

// The same mode, table and statement as the store, with nothing around them.
void BareSqliteSetInt(benchmark::State& state) {
    const BenchFolder folder("bare");
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder.Path() / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                       SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    const std::string key = "MoneyNumber";
    int value = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 2, ++value);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError("write failed");
            break;
        }
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

BENCHMARK(StoreSetInt)->UseRealTime();
BENCHMARK(BareSqliteSetInt)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    using bench_support::Ratio;
    return bench_support::RunWithRatios(argc, argv,
                                        {{"store SetInt / bare SQLite", "StoreSetInt/real_time",
                                          "BareSqliteSetInt/real_time", Ratio::Goal::AtMost, 1.5}});
}
