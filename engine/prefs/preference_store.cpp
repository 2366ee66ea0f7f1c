/*
 * Opens the preference store of a folder, giving up as little as possible when that fails. An
 * unreadable file is moved aside and opening is tried once more; if there is still no store, the
 * saved values are loaded into memory, and failing that an empty memory store is used. Open thus
 * hands back a store on each path, with the trouble logged. SetAside uses the same move to clear
 * the way for a fresh start.
 */
#include "engine/prefs/preference_store.h"

#include <optional>
#include <system_error>

#include "engine/log/log.h"
#include "engine/prefs/aside_name.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Renames the file (and its log companions, which belong to it) to an unused
// `<name>.<label>-<UTC time>[-n]`, so that an earlier copy is never overwritten.
std::optional<fs::path> MoveAside(const fs::path& file, std::string_view label, std::error_code& error) {
    const fs::path target = AsideName(file, label, error);
    if (error) {
        return std::nullopt;
    }
    // The main file goes first: if this fails, its log files are still beside it and the store is
    // whole.
    fs::rename(file, target, error);
    if (error) {
        return std::nullopt;
    }
    // A stale log left beside a fresh file would be replayed into it.
    for (const std::string_view companion : {"-wal", "-shm"}) {
        // SQLite finds a log by its database's name, so `prefs.db-wal` must take the target's full
        // name plus `-wal` to stay usable with the moved copy.
        const fs::path from = WithSuffix(file, companion);
        // A separate error, because the main file has already moved and a companion's failure must
        // not report otherwise.
        std::error_code ignored;
        if (fs::exists(from, ignored)) {
            fs::rename(from, WithSuffix(target, companion), ignored);
            if (ignored) {
                fs::remove(from, ignored);
            }
        }
    }
    return target;
}

std::unique_ptr<PreferenceStore> InMemory(const fs::path& where, const std::string& reason) {
    LogWarning("Preferences are kept in memory only and will not be saved: " + where.string() +
               " cannot be written (" + reason + ")");
    return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return InMemory(folder, error.message());
    }
    const fs::path file = folder / kFileName;
    auto opened = SqlitePreferenceStore::OpenFile(file);
    // Only a file that is not a store is moved; one that is merely locked or read-only stays in
    // place, since its values may still be read below.
    if (opened.failure == SqlitePreferenceStore::Failure::NotAStore) {
        const std::optional<fs::path> moved = MoveAside(file, "corrupt", error);
        if (!moved) {
            LogError("Preference store " + file.string() + " is not readable (" + opened.reason +
                     ") and cannot be moved aside (" + error.message() + ")");
            return InMemory(file, opened.reason);
        }
        LogError("Preference store " + file.string() + " is not readable (" + opened.reason +
                 "); moved it to " + moved->string() + " and started from the defaults");
        // Whatever this second try gives is handled below; a further failure moves nothing again.
        opened = SqlitePreferenceStore::OpenFile(file);
    }
    if (!opened.store) {
        std::string unread;
        // The reason for a failed read is not logged; the warning names why the store could not be
        // opened.
        if (auto saved = SqlitePreferenceStore::ReadValues(file, unread)) {
            LogWarning("Preference store " + file.string() + " cannot be written (" + opened.reason +
                       "); its saved values are used, but changes will not be kept");
            return std::make_unique<MemoryPreferenceStore>(std::move(*saved));
        }
        return InMemory(file, opened.reason);
    }
    // The move is needed because a member of a local is not moved implicitly on return.
    return std::move(opened.store);
}

bool PreferenceStore::SetAside(const fs::path& folder) {
    const fs::path file = folder / kFileName;
    std::error_code error;
    if (!fs::exists(file, error)) {
        // `exists` is also false when the check itself fails; only a file known to be absent
        // counts as success.
        return !error;
    }
    if (const std::optional<fs::path> moved = MoveAside(file, "before-fresh", error)) {
        Log("The saved progress " + file.string() + " is set aside as " + moved->string() +
            "; the game starts from the defaults");
        return true;
    }
    LogWarning("The saved progress " + file.string() + " cannot be set aside (" + error.message() +
               "); it is left as it is, and this run starts from the defaults in memory only");
    return false;
}

}  // namespace engine
