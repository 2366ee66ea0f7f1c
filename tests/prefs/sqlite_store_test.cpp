/*
 * Tests the file-backed store against what can go wrong on disk (damaged or foreign files, places
 * that refuse writes, failing statements, a killed process) and counts its disk syncs. Helpers
 * produce the bytes of real and foreign databases; tests plant them as `prefs.db` in a temporary
 * folder, open the store there, then compare its values, the captured log and the files left
 * behind. A store has to be closed before the bytes of `prefs.db` can be taken as complete, since
 * recent writes may still sit in the `-wal` log beside it.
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

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

fs::path WithSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// Whether `text` has the shape of `pattern`, where '#' stands for any digit.
bool HasShape(std::string_view text, std::string_view pattern) {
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
        // `substr` stops at the end, so a short name such as `prefs.db` leaves an empty tail and
        // then fails on its length in `HasShape`.
        const std::string_view head = std::string_view(name).substr(0, kShape.size());
        const std::string_view tail = std::string_view(name).substr(head.size());
        // A tail of `-2` counts as a copy; `-wal`, a log moved aside with its database, does not,
        // so one corruption is one entry.
        const bool numbered =
            tail.size() >= 2 && tail[0] == '-' && std::all_of(tail.begin() + 1, tail.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            });
        if (HasShape(head, kShape) && (tail.empty() || numbered)) {
            copies.push_back(entry.path());
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// The bytes of a real store of several pages, closed cleanly (its log merged into the file).
std::string StoreBytes(const fs::path& folder) {
    {
        // The inner scope closes the store before its bytes are read. The 400 texts of 40
        // characters alone come to 16,000 bytes, so the file reaches well past the 8192 bytes that
        // the overwritten-page case needs.
        auto store = PreferenceStore::Open(folder);
        for (int i = 0; i < 400; ++i) {
            store->SetString("item" + std::to_string(i), std::string(40, 'x'));
        }
    }
    return ReadBytes(folder / "prefs.db");
}

std::string ForeignTableBytes(const fs::path& folder) {
    const fs::path file = folder / "foreign.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The same table name but other columns, and a row that mentions `Level`: a sound SQLite file
    // that is still not a preference store.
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
    // Bytes 4096 to 8191 become junk while the first 4096, with the SQLite header, stay intact, so
    // the header alone does not give the damage away.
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
        // `Open` falls back to a memory store when it cannot use the folder, and the value checks
        // just below would pass on that too, so the type is checked first.
        ASSERT_NE(dynamic_cast<engine::SqlitePreferenceStore*>(store.get()), nullptr);
        EXPECT_FALSE(store->HasKey("Level"));
        EXPECT_FALSE(store->HasKey("item1"));
        ASSERT_TRUE(store->SetInt("Level", 2));

        const std::vector<fs::path> copies = CorruptCopies(folder);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadBytes(copies[0]) == c.bytes) << "the moved file keeps its original bytes";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // The trailing space makes this match the original path itself, not the start of the
        // copy's longer name.
        EXPECT_NE(log.Lines()[0].text.find((folder / "prefs.db").string() + " "), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(copies[0].string()), std::string::npos);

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
        // The returned store is dropped at once and so closed before the next round. Both rounds
        // can fall within the same second, in which case the second copy needs the numbered name.
        PreferenceStore::Open(folder.Path());
    }
    const std::vector<fs::path> copies = CorruptCopies(folder.Path());
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents{ReadBytes(copies[0]), ReadBytes(copies[1])};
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
        // Read while the writer is still open, because closing merges the log into the file.
        log = ReadBytes(WithSuffix(file, "-wal"));
    }
    ASSERT_FALSE(log.empty());
    // Plants a real log beside a file that is no database. Left in place, the log would sit next
    // to the fresh store under the very name SQLite looks for.
    WriteBytes(file, std::string(600, '?'));
    WriteBytes(WithSuffix(file, "-wal"), log);

    const LogCapture capture;
    auto store = PreferenceStore::Open(folder.Path());
    EXPECT_FALSE(store->HasKey("Level")) << "the old log was not replayed into the fresh store";
    const std::vector<fs::path> copies = CorruptCopies(folder.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadBytes(WithSuffix(copies[0], "-wal")) == log);
}

TEST(SqliteStoreRecovery, FolderThatCannotBeWrittenGivesAMemoryStoreAndAWarning) {
    const test_support::TempFolder root;
    WriteBytes(root.Path() / "a-file", "x");
    fs::create_directories(root.Path() / "store-is-a-folder" / "prefs.db");
    // In the first case the parent of `data` is a plain file, so the folder cannot be made; in the
    // second the folder exists but `prefs.db` is itself a directory.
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
    // `SetImmutable` reads `file_`, and fields are initialised in the order they are declared, so
    // `file_` must stay ahead of `immutable_`.
    explicit Unwritable(const fs::path& file) : file_(file), immutable_(SetImmutable(true)) {
        if (!immutable_) {
            ::chmod(file_.c_str(), 0444);
        }
    }
    // Has to run before the temporary folder is removed, since an immutable file cannot be
    // deleted; tests therefore declare this object after the folder. The mode goes back to 0644
    // whatever it was before.
    ~Unwritable() {
        if (immutable_) {
            SetImmutable(false);
        } else {
            ::chmod(file_.c_str(), 0644);
        }
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool Immutable() const { return immutable_; }
    // Tries a real open, since a privileged user can write despite mode 0444. Without `O_CREAT`, a
    // missing file counts as not writable.
    bool Writable() const {
        const int fd = ::open(file_.c_str(), O_RDWR);
        if (fd >= 0) {
            ::close(fd);
        }
        return fd >= 0;
    }

private:
    bool SetImmutable(bool on) const {
        const int fd = ::open(file_.c_str(), O_RDONLY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool set = false;
        // The current flags are read first because setting replaces them all; only the immutable
        // bit may change.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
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
    const std::string bytes = ReadBytes(file);
    const Unwritable unwritable(file);
    if (unwritable.Writable()) {
        GTEST_SKIP() << "neither the file's mode nor the immutable flag stops this user writing " << file;
    }

    // The second launch has to read 3 again: the 4 written by the first lived only for that run.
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

TEST(SqliteStoreRecovery, StoreThatStopsTakingWritesWarnsOnceAndKeepsReading) {
    const test_support::TempFolder folder;
    auto store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store->SetInt("Level", 3));
    {
        // New writes go to the log, which the store already holds open, so this is the file to
        // block; a changed mode would not affect that open descriptor.
        const Unwritable log(folder.Path() / "prefs.db-wal");
        if (!log.Immutable()) {
            GTEST_SKIP()
                << "this user may not set the immutable flag, which alone stops an open log's writes";
        }
        LogCapture capture;
        // Unlike a store opened on an unwritable file, which accepts changes for the run, this one
        // refuses them and goes on returning the saved 3. Two refused writes give one warning.
        EXPECT_FALSE(store->SetInt("Level", 4));
        EXPECT_FALSE(store->SetString("Name", "n"));
        EXPECT_EQ(store->GetInt("Level", 1), 3);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(capture.Lines()[0].text.find("changes will not be kept"), std::string::npos)
            << capture.Lines()[0].text;
    }
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(folder.Path())->GetInt("Level", 1), 3);
}

// Writes reach the operating system at once and the disk only when a sync is asked for (off the
// caller's thread) or the store closes; a fresh folder's store is made without a sync on the caller's
// thread.
TEST(SqliteStoreSyncs, OnlyWhenAskedForAndOnClose) {
    const test_support::TempFolder folder;
    const auto here = engine::DiskSyncCountOnThisThread;
    const std::uint64_t startHere = here();
    auto opened = PreferenceStore::Open(folder.Path());
    auto* store = dynamic_cast<engine::SqlitePreferenceStore*>(opened.get());
    ASSERT_NE(store, nullptr);
    // Lets any syncing left over from creation finish, so that it does not leak into the counts
    // taken next.
    store->WaitUntilSynced();
    EXPECT_EQ(here(), startHere) << "making a fresh store";

    std::uint64_t before = engine::DiskSyncCount();
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(store->SetInt("MoneyNumber", i));
        ASSERT_TRUE(store->SetString("item" + std::to_string(i % 7), "x"));
    }
    store->WaitUntilSynced();
    EXPECT_EQ(engine::DiskSyncCount() - before, 0u) << "600 writes";

    // Nothing is written between the two requests, so the count has to rise by one, not two.
    store->Sync();
    store->Sync();
    store->WaitUntilSynced();
    EXPECT_EQ(engine::DiskSyncCount() - before, 1u) << "the log, once for both requests";
    EXPECT_EQ(here(), startHere);

    before = engine::DiskSyncCount();
    store->Sync();
    store->WaitUntilSynced();
    EXPECT_EQ(engine::DiskSyncCount() - before, 0u) << "nothing written since the last sync";

    ASSERT_TRUE(store->SetInt("Level", 6));
    // Taken after the write, so that the difference covers the close alone. The check asks for at
    // least one sync, as closing may also sync the database file when the log is merged.
    before = engine::DiskSyncCount();
    opened.reset();
    EXPECT_GE(engine::DiskSyncCount() - before, 1u) << "closing syncs the last write";
    EXPECT_EQ(PreferenceStore::Open(folder.Path())->GetInt("Level", 1), 6);
}

TEST(SqliteStoreErrors, FailedWritesAreLoggedAndReportedNotThrown) {
    const test_support::TempFolder folder;
    auto store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store->SetInt("Level", 2));
    sqlite3* other = nullptr;
    sqlite3_open((folder.Path() / "prefs.db").c_str(), &other);
    // A second connection drops the table behind the open store's back, so its statements fail
    // while the file itself stays a valid database.
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    LogCapture log;
    EXPECT_FALSE(store->SetInt("Level", 3));
    EXPECT_FALSE(store->SetString("Name", "n"));
    EXPECT_FALSE(store->DeleteAll());
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    const std::string file = (folder.Path() / "prefs.db").string();
    // One line for each failed call, in call order: two sets, the delete, then the read, which
    // gave the default 1 and not the saved 2. These errors are not folded into one as refused
    // writes are.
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
    // Forked before this test opens a store, because a SQLite connection must not be carried into
    // a child process.
    const pid_t writer = ::fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        ::close(pipeEnds[0]);
        auto store = PreferenceStore::Open(folder.Path());
        // The child leaves this loop only by the signal or by `_exit`, which skips destructors, so
        // it cannot remove the folder the parent still needs.
        for (int i = 1;; ++i) {
            // The report comes last: `i` goes into the pipe only after both writes returned true,
            // which is what makes it an acknowledgement. Exit code 3 marks a writer that failed by
            // itself.
            if (!store->SetInt("key" + std::to_string(i), i) || !store->SetInt("MoneyNumber", i) ||
                ::write(pipeEnds[1], &i, sizeof i) != sizeof i) {
                ::_exit(3);
            }
        }
    }
    ::close(pipeEnds[1]);
    int acknowledged = 0;
    int reported = 0;
    // Ends once the child is dead and the pipe is drained, which needs the parent's own write end
    // closed above. Reports already in the pipe when the signal was sent still count, so
    // `acknowledged` may pass 200.
    while (::read(pipeEnds[0], &reported, sizeof reported) == sizeof reported) {
        acknowledged = reported;
        if (acknowledged == kKillAfter) {
            ::kill(writer, SIGKILL);
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
    ASSERT_GE(acknowledged, kKillAfter);

    const auto store = PreferenceStore::Open(folder.Path());
    for (int i = 1; i <= acknowledged; ++i) {
        ASSERT_EQ(store->GetInt("key" + std::to_string(i), 0), i);
    }
    // The writer may die after saving but before reporting: with 205 acknowledged, `MoneyNumber`
    // may already be 206.
    EXPECT_GE(store->GetInt("MoneyNumber", 0), acknowledged) << "an overwritten key keeps its latest value";
}

}  // namespace
