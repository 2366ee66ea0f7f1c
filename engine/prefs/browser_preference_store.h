#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"

namespace engine {

// A page's storage of texts by key: the browser's local storage on the web, a map in tests. Every call
// may fail (storage turned off, quota full); `reason` then says why.
class PageStorage {
public:
    virtual ~PageStorage() = default;

    // False when the storage cannot be read at all; otherwise `text` is the value, none when absent.
    virtual bool Get(std::string_view key, std::optional<std::string>& text, std::string& reason) const = 0;
    virtual bool Set(std::string_view key, std::string_view text, std::string& reason) = 0;
    // Moves the value under `from` to `to` exactly as stored, whatever it holds.
    virtual bool Rename(std::string_view from, std::string_view to, std::string& reason) = 0;

    // `flush` is called once soon after each FlushSoon (after the frame that asked), and whenever the page
    // is hidden or left; never after the storage is gone.
    virtual void WatchPage(std::function<void()> flush) = 0;
    virtual void FlushSoon() = 0;
};

// The store of a browser page: all values in memory, saved as one JSON object of key -> int or string
// under `room-runner:prefs`. A save writes only what this tab changed, over whatever the storage holds
// then, so a second tab's progress is never overwritten with values this one merely read. Writes are saved
// together right after the frame they were made in, at once on Sync(), and whenever the page is hidden or
// left, so that what was written before a reload or a closed tab is there after it; no frame waits for more
// than one save. Keys and texts must be UTF-8, which JSON requires; other writes fail with an error.
class BrowserPreferenceStore final : public PreferenceStore {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr std::string_view kStorageKey = "room-runner:prefs";

    // The values of a saved text; none, with the reason, when it is not a JSON object whose values are
    // all ints or strings.
    static std::optional<Values> Parse(std::string_view text, std::string& reason);
    static std::string Serialize(const Values& values);

    // The store over `storage`. A saved text that cannot be read (nested deeper than our object ever is
    // included, refused before it is parsed) is moved to `room-runner:prefs.corrupt-<UTC time>` with a
    // warning, and the store starts empty; when the storage has no room for a second copy of a large
    // one, its first 64 KiB are kept there instead, the warning naming its size. A storage that
    // cannot be read, or whose text can neither be read nor moved aside, gives a warning and an empty
    // store in memory; one that can be read but not written gives a warning and a store in memory that
    // starts from its values.
    static std::unique_ptr<PreferenceStore> Open(std::unique_ptr<PageStorage> storage);

    BrowserPreferenceStore(Token, std::unique_ptr<PageStorage> storage, Values values);
    ~BrowserPreferenceStore() override;
    BrowserPreferenceStore(const BrowserPreferenceStore&) = delete;
    BrowserPreferenceStore& operator=(const BrowserPreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override {
        return values_.GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return values_.GetString(key, defaultValue);
    }
    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    Values Entries() const override { return values_.Entries(); }
    // Saves now whatever has not been saved.
    void Sync() override { Save(); }

    // For a fresh start: moves the saved text to `room-runner:prefs.before-fresh-<UTC time>`. False, with
    // a warning, when it cannot be moved (it is then left as it is).
    static bool SetAside(PageStorage& storage);

private:
    void Changed(std::string_view key, std::optional<Value> value);
    void Changed();
    // Saves this tab's changes over what the storage holds now, which another tab may have saved.
    void Save();
    void ReportSaveFailure(const std::string& reason);

    MemoryPreferenceStore values_;
    // What this tab changed since its last save (none: deleted), after deleting every key when `cleared_`.
    std::map<std::string, std::optional<Value>, std::less<>> changes_;
    bool cleared_ = false;
    std::unique_ptr<PageStorage> storage_;
    bool unsaved_ = false;
    bool saveAsked_ = false;        // a FlushSoon is pending
    bool reportedFailure_ = false;  // one warning per run of failed saves
};

}  // namespace engine
