// The preference store opened on any bytes left in its data folder: a store file and its write-ahead log
// (the input is a 4-byte little-endian length, the file's bytes, then the log's). Whatever they hold, the
// store opens without crashing, a write is read back or refused with a message, and a store kept in the
// folder keeps it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/common/scratch_folder.h"
#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/fuzz/support/require.h"

namespace fs = std::filesystem;
using fuzz_support::Require;

namespace {

// A data folder of this process's own, emptied for each input and removed at exit; in memory where there
// is room for it, since every store closed syncs its files.
const fs::path& Folder() {
    static const std::unique_ptr<engine::ScratchFolder> folder = [] {
        std::string error;
        auto made = engine::ScratchFolder::Create("fuzz-prefs-store", error,
                                                  engine::ScratchFolder::Medium::MemoryWhereThere);
        Require(made != nullptr, "no temporary folder");
        return made;
    }();
    return folder->Path();
}

void Write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
    std::size_t fileSize = 0;
    if (size >= 4) {
        fileSize = std::size_t{data[0]} | std::size_t{data[1]} << 8 | std::size_t{data[2]} << 16 |
                   std::size_t{data[3]} << 24;
        data += 4;
        size -= 4;
    }
    fileSize = fileSize > size ? size : fileSize;
    if (fileSize > 0) {
        Write(folder / "prefs.db", data, fileSize);
    }
    if (size > fileSize) {
        Write(folder / "prefs.db-wal", data + fileSize, size - fileSize);
    }

    const engine::LogCapture quiet;
    bool kept = false;
    {
        const auto store = engine::PreferenceStore::Open(folder);
        Require(store != nullptr, "no store");
        store->Entries();
        // A file that refuses a write (a trigger of its own, say) says so in the log.
        const bool written = store->SetInt("Level", 7);
        Require(!written || store->GetInt("Level", 1) == 7, "a write did not read back");
        Require(written || !quiet.Lines().empty(), "a write failed without a word");
        kept = written && dynamic_cast<engine::SqlitePreferenceStore*>(store.get()) != nullptr;
    }
    if (kept) {
        Require(engine::PreferenceStore::Open(folder)->GetInt("Level", 1) == 7, "a write was not kept");
    }
    return 0;
}
