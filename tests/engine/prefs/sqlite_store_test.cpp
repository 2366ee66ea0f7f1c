/*
 * Tests the SQLite-backed preference store against damaged files, places that refuse writes, full
 * disks, a growing log and a killed process. A common path is to make a store, read or alter the
 * bytes of its prefs.db and prefs.db-wal, call PreferenceStore::Open on the result, and then check
 * the values, the logged lines and the files in the folder. A log's bytes are read while its store
 * is still open, because closing merges the log into the file. Scoped helpers impose a failure for
 * the length of a block, so the order in which stores, helpers and captures are declared and
 * destroyed is part of the tests.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/sync_counting_vfs.h"
#include "tests/support/app_fixture.h"
#include "tests/support/full_disk.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;

// A file that cannot be opened gives an empty string, not an error, so callers that need content
// check for it themselves.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the bytes are flushed and the file closed before the function
// returns and a store opens it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Appends to the file name itself, where operator/ would add a path component: prefs.db with
// "-wal" becomes prefs.db-wal.
fs::path WithSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// Whether `text` has the shape of `pattern`, where '#' stands for any digit.
bool HasShape(std::string_view text, std::string_view pattern) {
    // The sizes are compared first because std::equal is given no end for the pattern and would
    // otherwise read past it.
    return text.size() == pattern.size() &&
           std::equal(text.begin(), text.end(), pattern.begin(), [](char t, char p) {
               return p == '#' ? std::isdigit(static_cast<unsigned char>(t)) != 0 : t == p;
           });
}

// The moved-aside copies: prefs.db.corrupt-<YYYYMMDDTHHMMSSZ>, with -<n> when that name was taken.
std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    constexpr std::string_view kShape = "prefs.db.corrupt-########T######Z";
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // substr clamps to the name's length, so a short name such as "prefs.db" yields a short
        // head that fails the shape test and an empty tail.
        const std::string_view head = std::string_view(name).substr(0, kShape.size());
        const std::string_view tail = std::string_view(name).substr(head.size());
        // A tail of "-1" counts as numbered, while "-wal" does not, so a log moved aside with its
        // store is not taken for another copy of the store.
        const bool numbered =
            tail.size() >= 2 && tail[0] == '-' && std::all_of(tail.begin() + 1, tail.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            });
        if (HasShape(head, kShape) && (tail.empty() || numbered)) {
            copies.push_back(entry.path());
        }
    }
    // A directory is listed in no particular order; sorting makes the result repeatable.
    std::sort(copies.begin(), copies.end());
    return copies;
}

// The levels of the warnings and errors logged, in order.
std::vector<std::string> Problems(const LogCapture& log) {
    std::vector<std::string> levels;
    for (const auto& line : log.Lines()) {
        if (line.level == LogLevel::Warning || line.level == LogLevel::Error) {
            levels.push_back(line.level == LogLevel::Warning ? "Warning" : "Error");
        }
    }
    return levels;
}

// The bytes of a real store of several pages, closed cleanly (its log merged into the file).
std::string StoreBytes(const fs::path& folder) {
    {
        auto store = PreferenceStore::Open(folder);
        // 400 texts of 40 bytes are 16,000 bytes before keys are counted, more than three pages of
        // 4096, so the callers can cut off or overwrite a page and still have a real first page.
        for (int i = 0; i < 400; ++i) {
            store->SetString("item" + std::to_string(i), std::string(40, 'x'));
        }
    }
    return ReadBytes(folder / "prefs.db");
}

// Gives a valid SQLite database whose prefs table has columns made up for the test. It is written
// as foreign.db, beside the sample store and not over it.
std::string ForeignTableBytes(const fs::path& folder) {
    const fs::path file = folder / "foreign.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, amount INTEGER); INSERT INTO prefs VALUES ('Level', 3)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(file);
}

TEST(SqliteStoreRecovery, UnreadableFileIsMovedAsideAndTheGameStartsFromDefaults) {
    const test_support::TempFolder root;
    const fs::path samples = root.Path() / "samples";
    fs::create_directories(samples);
    const std::string real = StoreBytes(samples);
    std::string overwrittenPage = real;
    // Overwrites bytes 4096 to 8191, the second page; the header and the first page stay intact,
    // so the damage does not show at the very start of the file.
    std::fill_n(overwrittenPage.begin() + 4096, 4096, '\x5a');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(3000, '\x17') + "not a database"},
        {"truncated-header", real.substr(0, 50)},
        {"truncated-file", real.substr(0, 4096)},
        {"overwritten-page", overwrittenPage},
        {"foreign-table", ForeignTableBytes(samples)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root.Path() / c.name;
        fs::create_directories(folder);
        WriteBytes(folder / "prefs.db", c.bytes);

        LogCapture log;
        auto store = PreferenceStore::Open(folder);
        // Falling back to a memory store would also give defaults, so the type is checked to show
        // that a file-backed store was made.
        ASSERT_NE(dynamic_cast<engine::SqlitePreferenceStore*>(store.get()), nullptr);
        EXPECT_FALSE(store->HasKey("Level"));
        EXPECT_FALSE(store->HasKey("item1"));
        ASSERT_TRUE(store->SetInt("Level", 2));

        const std::vector<fs::path> copies = CorruptCopies(folder);
        ASSERT_EQ(copies.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files.
        EXPECT_TRUE(ReadBytes(copies[0]) == c.bytes) << "the moved file keeps its original bytes";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // The space after the path makes this match the original file's name only: in the copy's
        // name, "prefs.db" is followed by a dot.
        EXPECT_NE(log.Lines()[0].text.find((folder / "prefs.db").string() + " "), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(copies[0].string()), std::string::npos);

        // The store is closed before the next open, and the log is cleared so that the last check
        // sees only what the second open reports.
        store.reset();
        log.Clear();
        EXPECT_EQ(PreferenceStore::Open(folder)->GetInt("Level", 1), 2) << "the fresh store is a real one";
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(SqliteStoreRecovery, RepeatedCorruptionKeepsEveryEarlierCopy) {
    const test_support::TempFolder folder;
    const LogCapture log;
    for (const std::string bytes : {"first garbage", "second garbage"}) {
        WriteBytes(folder.Path() / "prefs.db", std::string(600, '!') + bytes);
        // The returned store is dropped at once, so the fresh prefs.db is closed before the next
        // round overwrites it with garbage. Both rounds can fall within the same second, when the
        // timestamp alone would give both copies one name.
        PreferenceStore::Open(folder.Path());
    }
    const std::vector<fs::path> copies = CorruptCopies(folder.Path());
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents{ReadBytes(copies[0]), ReadBytes(copies[1])};
    // Sorted so that the check does not depend on which copy got which name.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(600, '!') + "first garbage",
                                                  std::string(600, '!') + "second garbage"}));
}

TEST(SqliteStoreRecovery, LogLeftBesideAnUnreadableFileGoesAsideWithIt) {
    const test_support::TempFolder folder;
    const fs::path file = folder.Path() / "prefs.db";
    std::string log;
    StoreBytes(folder.Path());  // several pages in the file: the log holds only the write below
    {
        auto writer = PreferenceStore::Open(folder.Path());
        writer->SetInt("Level", 5);
        // Read while the writer is open, since closing it would merge the write into the file and
        // leave no log to put back.
        log = ReadBytes(WithSuffix(file, "-wal"));
    }
    ASSERT_FALSE(log.empty());
    WriteBytes(file, std::string(600, '?'));
    WriteBytes(WithSuffix(file, "-wal"), log);

    const LogCapture capture;
    auto store = PreferenceStore::Open(folder.Path());
    EXPECT_FALSE(store->HasKey("Level")) << "the old log was not replayed into the fresh store";
    const std::vector<fs::path> copies = CorruptCopies(folder.Path());
    ASSERT_EQ(copies.size(), 1u);
    // The log keeps the "-wal" ending after the copy's new name, the pairing by which SQLite finds
    // a database's log, so the two moved files still belong together.
    EXPECT_TRUE(ReadBytes(WithSuffix(copies[0], "-wal")) == log);
}

TEST(SqliteStoreRecovery, FolderThatCannotBeWrittenGivesAMemoryStoreAndAWarning) {
    const test_support::TempFolder root;
    WriteBytes(root.Path() / "a-file", "x");
    fs::create_directories(root.Path() / "store-is-a-folder" / "prefs.db");
    // In the first case the parent is a regular file, so the folder cannot be created; in the
    // second the folder is fine, but a directory sits where prefs.db should be.
    const fs::path cases[] = {root.Path() / "a-file" / "data", root.Path() / "store-is-a-folder"};
    for (const fs::path& folder : cases) {
        SCOPED_TRACE(folder);
        LogCapture log;
        auto store = PreferenceStore::Open(folder);
        EXPECT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(store.get()), nullptr);
        EXPECT_TRUE(store->SetInt("Level", 3));
        EXPECT_EQ(store->GetInt("Level", 1), 3);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Lines()[0].text.starts_with(
            "Preferences are kept in memory only and will not be saved: " + folder.string()))
            << log.Lines()[0].text;
    }
    EXPECT_TRUE(fs::is_directory(root.Path() / "store-is-a-folder" / "prefs.db"))
        << "nothing was moved aside";
}

// Makes a file impossible to write for as long as it lives: by the file system's immutable flag, which
// also stops descriptors already open, or else (for a user who may not set it) by its mode.
class Unwritable {
public:
    // SetImmutable reads file_, so file_ has to be declared, and thereby initialised, before
    // immutable_. The mode is touched only when the flag could not be set.
    explicit Unwritable(const fs::path& file) : file_(file), immutable_(SetImmutable(true)) {
        if (!immutable_) {
            ::chmod(file_.c_str(), 0444);
        }
    }
    // Undoes whichever of the two measures was applied, so that the file can be written again and
    // the temporary folder removed. The mode becomes 0644 whatever it was before.
    ~Unwritable() {
        if (immutable_) {
            SetImmutable(false);
        } else {
            ::chmod(file_.c_str(), 0644);
        }
    }
    // The destructor of a copy would lift the restriction while the first object still counted on
    // it.
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool Immutable() const { return immutable_; }
    // Tries a real open for writing instead of trusting the mode, because a privileged user can
    // write a file whose mode forbids it. Tests use the answer to skip themselves.
    bool Writable() const {
        const int fd = ::open(file_.c_str(), O_RDWR);
        if (fd >= 0) {
            ::close(fd);
        }
        return fd >= 0;
    }

private:
    bool SetImmutable(bool on) const {
        // Opening for reading is enough to change the flags, and it still works on an immutable
        // file, where an open for writing would be refused and the flag could not be cleared
        // again.
        const int fd = ::open(file_.c_str(), O_RDONLY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool set = false;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Starts from the flags just read and changes a single bit, so the file's other
            // attributes are kept.
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return set;
    }

    fs::path file_;
    bool immutable_;
};

TEST(SqliteStoreRecovery, FileThatCannotBeWrittenKeepsItsSavedValuesForTheRun) {
    const test_support::TempFolder folder;
    const fs::path file = folder.Path() / "prefs.db";
    {
        auto store = PreferenceStore::Open(folder.Path());
        ASSERT_TRUE(store->SetInt("Level", 3));
        ASSERT_TRUE(store->SetString("Name", "saved"));
    }
    // Read after the block above has closed the store, so the file holds both values and can be
    // compared byte for byte at the end.
    const std::string bytes = ReadBytes(file);
    const Unwritable unwritable(file);
    if (unwritable.Writable()) {
        GTEST_SKIP() << "neither the file's mode nor the immutable flag stops this user writing " << file;
    }

    // The second launch has to find Level at 3 again and not at the 4 set in the first, and it has
    // to give the warning anew.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        LogCapture log;
        auto store = PreferenceStore::Open(folder.Path());
        EXPECT_EQ(store->GetInt("Level", 1), 3);
        EXPECT_EQ(store->GetString("Name", ""), "saved");
        EXPECT_TRUE(store->SetInt("Level", 4));
        EXPECT_EQ(store->GetInt("Level", 1), 4) << "the run goes on with its changes";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(
            log.Lines()[0].text.starts_with("Preference store " + file.string() + " cannot be written"))
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("changes will not be kept"), std::string::npos);
    }
    EXPECT_TRUE(ReadBytes(file) == bytes);
    EXPECT_TRUE(CorruptCopies(folder.Path()).empty());
}

// A store left by a killed game on a medium that is read-only now: its newest values are in the log,
// and no index of the log can be made beside it.
TEST(SqliteStoreRecovery, AReadOnlyStoreWithALogAndNoIndexReadsTheValuesOfItsLog) {
    const test_support::TempFolder root;
    const fs::path source = root.Path() / "source";
    const fs::path folder = root.Path() / "medium";
    fs::create_directories(folder);
    {
        auto store = PreferenceStore::Open(source);
        ASSERT_TRUE(store->SetInt("Level", 6));
        store->Sync();
        // Sync only asks; the wait makes sure that Level 6 has been merged into the file before 39
        // is written. The copies below then hold 6 in prefs.db and 39 in the log alone, so reading
        // 6 later would mean that the log was ignored.
        dynamic_cast<engine::SqlitePreferenceStore&>(*store).WaitUntilSynced();
        ASSERT_TRUE(store->SetInt("Level", 39));
        // Both files are copied while the store is open, which leaves them as a killed game would:
        // the log is not merged.
        WriteBytes(folder / "prefs.db", ReadBytes(source / "prefs.db"));
        WriteBytes(folder / "prefs.db-wal", ReadBytes(source / "prefs.db-wal"));
    }
    const Unwritable file(folder / "prefs.db");
    const Unwritable log(folder / "prefs.db-wal");
    // With the folder itself immutable no new file can be created in it, so SQLite cannot make the
    // -shm index it normally uses to read a log.
    const Unwritable medium(folder);
    if (!medium.Immutable() || !file.Immutable()) {
        GTEST_SKIP() << "this user may not set the immutable flag, which alone makes a folder read-only";
    }
    LogCapture capture;
    const auto store = PreferenceStore::Open(folder);
    EXPECT_EQ(store->GetInt("Level", 1), 39);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].text.find("its saved values are used"), std::string::npos)
        << capture.Lines()[0].text;
    EXPECT_FALSE(fs::exists(folder / "prefs.db-shm"));
}

TEST(SqliteStoreRecovery, StoreThatStopsTakingWritesKeepsItsValuesInMemoryUntilItCanSaveThem) {
    const test_support::TempFolder folder;
    auto store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store->SetInt("Level", 3));
    {
        // The store already holds the log open, and a change of mode does not affect open
        // descriptors, so this test needs the flag and skips without it.
        const Unwritable log(folder.Path() / "prefs.db-wal");
        if (!log.Immutable()) {
            GTEST_SKIP()
                << "this user may not set the immutable flag, which alone stops an open log's writes";
        }
        LogCapture capture;
        EXPECT_TRUE(store->SetInt("Level", 4));
        EXPECT_TRUE(store->SetString("Name", "n"));
        EXPECT_EQ(store->GetInt("Level", 1), 4) << "the run goes on with its changes";
        store->Sync();
        // Two writes and a sync met the refusal, yet one line is expected: the change to memory is
        // reported once and not at each call.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(capture.Lines()[0].text.find("values in memory"), std::string::npos)
            << capture.Lines()[0].text;
    }
    store->Sync();  // the log takes writes again
    store.reset();
    const auto reopened = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(reopened->GetInt("Level", 1), 4);
    EXPECT_EQ(reopened->GetString("Name", ""), "n");
}

// A disk that fills up mid-run: every value stays in memory (the game plays on as before), one warning
// says so, and the first sync after the disk has room again saves all of them, deletions included.
TEST(SqliteStoreFullDisk, KeepsEveryChangeInMemoryAndSavesThemOnceThereIsRoom) {
    const test_support::TempFolder folder;
    using Values = std::map<std::string, PreferenceStore::Value, std::less<>>;
    Values expected;
    auto opened = PreferenceStore::Open(folder.Path());
    auto* store = dynamic_cast<engine::SqlitePreferenceStore*>(opened.get());
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(store->SetInt("item" + std::to_string(i), 1));
        expected["item" + std::to_string(i)] = 1;
    }
    // Puts the twenty items on disk before the disk fills. The later deletion of item3 then has
    // something to remove from the file, and would show on reopening if it were lost.
    store->Sync();
    store->WaitUntilSynced();

    LogCapture log;
    {
        const test_support::FullDisk full;
        // Enough writes to need more room than the log has.
        for (int i = 0; i < 600; ++i) {
            ASSERT_TRUE(store->SetInt("MoneyNumber", i));
            ASSERT_TRUE(store->SetString("Name", std::string(100, static_cast<char>('a' + i % 26))));
            expected["MoneyNumber"] = i;
            expected["Name"] = std::string(100, static_cast<char>('a' + i % 26));
        }
        ASSERT_TRUE(store->DeleteKey("item3"));
        expected.erase("item3");
        // Guards the test itself: if no write had been refused, the checks below would pass
        // without a full disk being tried.
        ASSERT_GT(test_support::FullDisk::Refused(), 0) << "the disk refused a write";
        EXPECT_EQ(store->Entries(), expected);
        EXPECT_EQ(store->GetInt("MoneyNumber", -1), 599);
        EXPECT_FALSE(store->HasKey("item3"));
        // Three syncs without room must neither drop values nor add to the single warning expected
        // at the end.
        for (int level = 0; level < 3; ++level) {
            store->Sync();  // still full: tried and kept
            store->WaitUntilSynced();
        }
        {
            const test_support::FullDisk::Room room;
            ASSERT_TRUE(store->SetInt("Level", 2));
            expected["Level"] = 2;
            store->Sync();
            store->WaitUntilSynced();
        }
        // Written after Level 2 was synced, so the file and memory now disagree; the reopened
        // store must show 3, the later value.
        ASSERT_TRUE(store->SetInt("Level", 3)) << "the disk filled again";
        expected["Level"] = 3;
    }
    // `full` has ended by now, so closing is what saves the last change.
    opened.reset();  // the disk has room by the time the game closes
    EXPECT_EQ(Problems(log), std::vector<std::string>{"Warning"}) << "one warning for the whole run";
    EXPECT_EQ(PreferenceStore::Open(folder.Path())->Entries(), expected);
}

TEST(SqliteStoreFullDisk, AStoreOpenedOnAFullDiskPlaysFromItsValuesAndSaysWhatIsLostAtTheEnd) {
    const test_support::TempFolder folder;
    // The temporary store closes at the end of this statement, so Level 7 is in the file before
    // the disk fills.
    PreferenceStore::Open(folder.Path())->SetInt("Level", 7);
    LogCapture log;
    {
        const test_support::FullDisk full;
        // Declared after `full` and so destroyed before it: the store closes while the disk is
        // still full, which is when the second of the two expected lines is logged.
        auto store = PreferenceStore::Open(folder.Path());
        EXPECT_EQ(store->GetInt("Level", 1), 7);
        for (int i = 0; i < 400; ++i) {
            ASSERT_TRUE(store->SetInt("MoneyNumber", i));
            ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(200, 'x')));
        }
        EXPECT_EQ(store->GetInt("MoneyNumber", 0), 399);
        EXPECT_EQ(store->GetString("key399", ""), std::string(200, 'x'));
    }
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].text.find("values in memory"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[1].text.find("changes kept in memory are lost"), std::string::npos)
        << log.Lines()[1].text;
    EXPECT_EQ(PreferenceStore::Open(folder.Path())->GetInt("Level", 1), 7) << "nothing saved is harmed";
}

// Writes reach the operating system at once and the disk only when a sync is asked for (off the
// caller's thread) or the store closes; a fresh folder's store is made without a sync on the caller's
// thread. A sync merges the log into the file: the log, the file and the new log's header.
TEST(SqliteStoreSyncs, OnlyWhenAskedForAndOnClose) {
    const test_support::TempFolder folder;
    // Kept apart from the overall count so the test can tell who synced: when the overall count
    // rises and this one does not, the work was done on another thread.
    const auto here = engine::DiskSyncCountOnThisThread;
    const std::uint64_t startHere = here();
    auto opened = PreferenceStore::Open(folder.Path());
    auto* store = dynamic_cast<engine::SqlitePreferenceStore*>(opened.get());
    ASSERT_NE(store, nullptr);
    // Lets the work of making the store finish first, so that it is not counted against the writes
    // measured next.
    store->WaitUntilSynced();
    EXPECT_EQ(here(), startHere) << "making a fresh store";

    std::uint64_t before = engine::DiskSyncCount();
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(store->SetInt("MoneyNumber", i));
        ASSERT_TRUE(store->SetString("item" + std::to_string(i % 7), "x"));
    }
    store->WaitUntilSynced();
    EXPECT_EQ(engine::DiskSyncCount() - before, 0u) << "200 writes";

    store->Sync();
    store->Sync();
    store->WaitUntilSynced();
    // The count holds whether the second request arrives before the first merge or after it, since
    // a sync with nothing new to save adds nothing, as the next block checks.
    EXPECT_EQ(engine::DiskSyncCount() - before, 3u) << "one merge for both requests";
    EXPECT_EQ(here(), startHere);

    before = engine::DiskSyncCount();
    store->Sync();
    store->WaitUntilSynced();
    EXPECT_EQ(engine::DiskSyncCount() - before, 0u) << "nothing written since the last sync";

    ASSERT_TRUE(store->SetInt("Level", 6));
    before = engine::DiskSyncCount();
    opened.reset();
    // At least one, not an exact number: closing may merge the log as well, and only the saving of
    // the last write matters here.
    EXPECT_GE(engine::DiskSyncCount() - before, 1u) << "closing syncs the last write";
    EXPECT_EQ(PreferenceStore::Open(folder.Path())->GetInt("Level", 1), 6);
}

// A hundred levels of writes, each ended by the level's sync, then a long run without one: the log
// never reaches 4 MiB.
TEST(SqliteStoreLog, StaysUnderFourMiBWhateverIsWritten) {
    constexpr std::uintmax_t kLimit = 4 << 20;
    const test_support::TempFolder folder;
    const fs::path log = folder.Path() / "prefs.db-wal";
    auto store = PreferenceStore::Open(folder.Path());
    std::uintmax_t largest = 0;
    // An ASSERT inside this lambda leaves only the lambda, so after a failed write the loops below
    // go on.
    const auto write = [&](int i) {
        ASSERT_TRUE(store->SetInt("MoneyNumber", i));
        // Fifty keys are written over and over, so the stored data stays small while the log
        // receives new pages with each write.
        ASSERT_TRUE(store->SetString("item" + std::to_string(i % 50), std::string(300, 'x')));
        std::error_code ignored;
        // When the size cannot be read, this overload returns the largest uintmax_t instead of
        // throwing, so a log missing after a write would break the limit check below and not pass
        // unnoticed.
        largest = std::max(largest, fs::file_size(log, ignored));
    };
    for (int level = 0; level < 100; ++level) {
        for (int i = 0; i < 150; ++i) {
            write(i);
        }
        // There is no wait here, so the next level's writes can run alongside the merge.
        store->Sync();
    }
    // 40,000 writes with no sync asked for: the store has to keep its log short without the
    // caller's help.
    for (int i = 0; i < 20000; ++i) {
        write(i);
    }
    std::printf("largest log: %ju bytes\n", largest);
    EXPECT_LE(largest, kLimit);
    // Shows that the path measured is that of a log in use; a file that stayed empty would satisfy
    // the limit trivially.
    EXPECT_GT(largest, 0u);
}

// A log damaged after the last merge (a bad disk, a power loss): the store says so at open, keeps a copy,
// and reads every write before the damage. A log merely cut short in its last write is what a power
// loss leaves: that write is gone, silently, as it was never synced.
TEST(SqliteStoreLog, ADamagedLogIsReportedCopiedAsideAndCostsOnlyTheWritesFromTheDamageOn) {
    const test_support::TempFolder root;
    const fs::path source = root.Path() / "source";
    std::string file;
    std::string log;
    {
        auto opened = PreferenceStore::Open(source);
        auto* store = dynamic_cast<engine::SqlitePreferenceStore*>(opened.get());
        ASSERT_TRUE(store->SetInt("Level", 5));
        store->Sync();
        // Level 5 has to be in the file before the log is damaged, which is why each case below
        // can still expect it. The money values that follow are in the log alone.
        store->WaitUntilSynced();
        for (int money = 1; money <= 30; ++money) {
            ASSERT_TRUE(store->SetInt("MoneyNumber", money));
        }
        // The files as a killed game leaves them.
        file = ReadBytes(source / "prefs.db");
        log = ReadBytes(source / "prefs.db-wal");
    }
    // A log frame is a 24-byte header and a page of 4096 bytes, 4120 in all, and the frames follow
    // a 32-byte file header. Thirty-one frames therefore end at 32 + 31 * 4120 = 127,752.
    constexpr std::size_t kFrame = 24 + 4096;
    ASSERT_GE(log.size(), 32 + 31 * kFrame);
    std::string damaged = log;
    // Flips one bit at 32 + 10 * 4120 + 24 + 2000 = 43,256, inside the page of the eleventh frame.
    // Twenty frames follow it, unlike in the torn cases, where the bad frame is the last one.
    damaged[32 + 10 * kFrame + 24 + 2000] ^= 0x40;
    // A game killed between writing the last frame's header and its page.
    std::string tornLast = log.substr(0, 32 + 31 * kFrame);
    // Frame 30, counting from 0, carries money 30. Changing its page but not its header makes the
    // checksum fail, so reading stops at 29.
    tornLast[32 + 30 * kFrame + 24 + 100] ^= 0x40;
    // Losing the header costs the whole log, so money falls back to the default 0. In the row of
    // the damaged page the exact value is left open, and the test asks for something from 1 to 29.
    const struct {
        const char* name;
        std::string log;
        bool warned;
        int money;  // -1: less than the last write
    } cases[] = {
        {"whole", log, false, 30},
        {"last frame cut short", log.substr(0, 32 + 30 * kFrame + 100), false, 29},
        {"last frame's page not written", tornLast, false, 29},
        {"a page damaged", damaged, true, -1},
        {"header damaged", std::string(log).replace(16, 4, "\x01\x02\x03\x04"), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root.Path() / c.name;
        fs::create_directories(folder);
        WriteBytes(folder / "prefs.db", file);
        WriteBytes(folder / "prefs.db-wal", c.log);
        LogCapture capture;
        auto store = PreferenceStore::Open(folder);
        EXPECT_EQ(store->GetInt("Level", 1), 5) << "merged before the damage";
        if (c.money >= 0) {
            EXPECT_EQ(store->GetInt("MoneyNumber", 0), c.money);
        } else {
            EXPECT_GT(store->GetInt("MoneyNumber", 0), 0);
            EXPECT_LT(store->GetInt("MoneyNumber", 0), 30);
        }
        if (!c.warned) {
            // The streamed text is evaluated only when the check fails, that is, when there is a
            // first line to show.
            EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].text;
            continue;
        }
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
        const std::string& text = capture.Lines()[0].text;
        EXPECT_TRUE(text.starts_with("Preference store " + (folder / "prefs.db").string() +
                                     " found its log damaged: "))
            << text;
        const std::size_t copied = text.find("the log is copied to ");
        ASSERT_NE(copied, std::string::npos) << text;
        // The path is taken as everything up to the end of the message, so nothing may follow it
        // in that text.
        const fs::path copy = text.substr(copied + std::string_view("the log is copied to ").size());
        EXPECT_TRUE(ReadBytes(copy) == c.log) << copy;
    }
}

TEST(SqliteStoreErrors, FailedWritesAreLoggedAndReportedNotThrown) {
    const test_support::TempFolder folder;
    auto store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store->SetInt("Level", 2));
    // A second connection drops the table behind the open store's back, which makes its next
    // statements fail although the file itself is sound.
    sqlite3* other = nullptr;
    sqlite3_open((folder.Path() / "prefs.db").c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    LogCapture log;
    EXPECT_FALSE(store->SetInt("Level", 3));
    EXPECT_FALSE(store->SetString("Name", "n"));
    EXPECT_FALSE(store->DeleteAll());
    // The default 1 is expected, not the 2 that was written: a failed read counts as an absent
    // key.
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    const std::string file = (folder.Path() / "prefs.db").string();
    // One line for each failed call, in call order, so the indexes below depend on the sequence
    // above: 0 is the write of Level, 2 the deletion and 3 the read.
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Lines()[0].text.starts_with("Preference store " + file + " could not write \"Level\": "))
        << log.Lines()[0].text;
    EXPECT_TRUE(
        log.Lines()[2].text.starts_with("Preference store " + file + " could not delete every key: "));
    EXPECT_TRUE(log.Lines()[3].text.starts_with("Preference store " + file + " could not read \"Level\": "));
}

// A writer that reports each acknowledged write through a pipe is killed mid-stream; every write it
// reported must be in the file.
TEST(SqliteStoreDurability, KilledWriterLosesNothingItAcknowledged) {
    constexpr int kKillAfter = 200;
    const test_support::TempFolder folder;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Forked before a store is opened, because an SQLite connection must not be carried across a
    // fork; the child opens its own.
    const pid_t writer = ::fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        ::close(pipeEnds[0]);
        auto store = PreferenceStore::Open(folder.Path());
        for (int i = 1;; ++i) {
            // The number goes into the pipe only after both writes have returned true, so whatever
            // the parent reads was acknowledged by the store. The child leaves through _exit on
            // failure, without running the parent's test code or closing the store.
            if (!store->SetInt("key" + std::to_string(i), i) || !store->SetInt("MoneyNumber", i) ||
                ::write(pipeEnds[1], &i, sizeof i) != sizeof i) {
                ::_exit(3);
            }
            // A level's end: the log is merged into the file and started afresh meanwhile.
            if (i % 40 == 0) {
                store->Sync();
            }
        }
    }
    ::close(pipeEnds[1]);
    // The parent has just closed its copy of the write end; if it stayed open, the read loop below
    // would never see the end of the pipe and would hang.
    int acknowledged = 0;
    int reported = 0;
    // Reading goes on after the kill until the pipe is empty, so numbers sent before the writer
    // died still count and `acknowledged` can end above 200. The signal is sent once, when the
    // number is exactly 200.
    while (::read(pipeEnds[0], &reported, sizeof reported) == sizeof reported) {
        acknowledged = reported;
        if (acknowledged == kKillAfter) {
            ::kill(writer, SIGKILL);
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(writer, &status, 0);
    // A writer that met a failed write ends with exit code 3 and not by a signal, so that case is
    // told apart here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
    ASSERT_GE(acknowledged, kKillAfter);

    const auto store = PreferenceStore::Open(folder.Path());
    for (int i = 1; i <= acknowledged; ++i) {
        ASSERT_EQ(store->GetInt("key" + std::to_string(i), 0), i);
    }
    // May be greater than the last number reported, since the writer can be killed after storing a
    // value and before sending it.
    EXPECT_GE(store->GetInt("MoneyNumber", 0), acknowledged) << "an overwritten key keeps its latest value";
}

}  // namespace
