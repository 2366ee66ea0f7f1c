/*
 * Keeps preferences in memory and saves the whole set as one JSON text under a single storage key.
 * Open reads and parses that text, tries a first write, and from the outcome picks a page-backed
 * store or a memory-only one. From then on a write changes values_, Changed asks the storage for a
 * flush, and the callback registered in the constructor runs Save. Sync and the destructor end in
 * Save too, so a running store writes to the page in one place only.
 */
#include "engine/prefs/browser_preference_store.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/common/json_int.h"
#include "engine/common/utc_time.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// In bytes, and applied to each quoted piece by itself: a message from Parse can hold 200 bytes of
// the key and 200 of the value.
constexpr std::size_t kReportLength = 200;

// JSON holds only UTF-8 texts.
bool IsUtf8(std::string_view text) {
    // Building the Json string checks nothing; it is dump() that throws on invalid UTF-8, so the
    // text is serialized just for that and the result dropped.
    try {
        Json(std::string(text)).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

// Must pass before anything enters values_: a single invalid text there would make the dump in
// Serialize throw at each later save.
bool Storable(std::string_view key, std::string_view text = {}) {
    if (IsUtf8(key) && IsUtf8(text)) {
        return true;
    }
    // The key may itself be the invalid text, and a strict dump would throw here, so bad bytes are
    // replaced for the message.
    LogError("Preference " + Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace) +
             " cannot be stored: keys and texts must be UTF-8");
    return false;
}

// An unused `room-runner:prefs.corrupt-<UTC time>[-n]`, so that an earlier copy is never overwritten.
std::optional<std::string> FreeAsideKey(const PageStorage& storage, std::string& reason) {
    const std::string base = std::string(BrowserPreferenceStore::kStorageKey) + ".corrupt-" + UtcStamp();
    std::string key = base;
    // The first name tried has no number, then come "-2", "-3" and so on until one is free. A
    // failed read ends the search, since it cannot tell whether the name is taken.
    for (int n = 2;; ++n) {
        std::optional<std::string> taken;
        if (!storage.Get(key, taken, reason)) {
            return std::nullopt;
        }
        if (!taken) {
            return key;
        }
        key = base + "-" + std::to_string(n);
    }
}

}  // namespace

// All or nothing: one value of another kind refuses the whole text. Skipping it instead would lose
// it for good at the next save, which rewrites everything.
std::optional<BrowserPreferenceStore::Values> BrowserPreferenceStore::Parse(std::string_view text,
                                                                            std::string& reason) {
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::parse_error& e) {
        reason = std::string(e.what()).substr(0, kReportLength);
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        reason = std::string("not a JSON object but ") + parsed.type_name();
        return std::nullopt;
    }
    Values values;
    // A key repeated in the text is already a single entry here, with its last value.
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (const std::optional<int> number = JsonInt(value)) {
            values.emplace(key, *number);
        } else {
            reason = "the value of \"" + key.substr(0, kReportLength) + "\" is " +
                     value.dump().substr(0, kReportLength) + ", neither an int nor a string";
            return std::nullopt;
        }
    }
    return values;
}

std::string BrowserPreferenceStore::Serialize(const Values& values) {
    // Without this an empty map would be written as null, which Parse refuses; with it the text is
    // {}.
    Json object = Json::object();
    for (const auto& entry : values) {
        // The held type decides the JSON type, so the int 3 is saved as 3 and the text "3" as "3",
        // and Parse gives each back as it was.
        std::visit([&object, &entry](const auto& held) { object[entry.first] = held; }, entry.second);
    }
    return object.dump();
}

std::unique_ptr<PreferenceStore> BrowserPreferenceStore::Open(std::unique_ptr<PageStorage> storage) {
    const std::string key(kStorageKey);
    std::optional<std::string> saved;
    std::string reason;
    if (!storage->Get(key, saved, reason)) {
        LogWarning(
            "Preferences are kept in memory only and will not be saved: the browser's storage cannot "
            "be read (" +
            reason + ")");
        return std::make_unique<MemoryPreferenceStore>();
    }
    Values values;
    if (saved) {
        // Kept apart from `reason`, which the move below may overwrite; the warning for a failed
        // move quotes both.
        std::string unread;
        if (auto parsed = Parse(*saved, unread)) {
            values = std::move(*parsed);
        } else {
            const std::optional<std::string> aside = FreeAsideKey(*storage, reason);
            // The move has to succeed before the Set further down, which writes to this same key.
            if (!aside || !storage->Rename(key, *aside, reason)) {
                // Saving over it would lose it: this run keeps to memory and the text stays as it is.
                LogWarning("Saved preferences could not be read (" + unread +
                           ") and cannot be moved aside (" + reason +
                           "); preferences are kept in memory only and will not be saved");
                return std::make_unique<MemoryPreferenceStore>();
            }
            LogWarning("Saved preferences could not be read (" + unread + "); moved them to " + *aside +
                       " and started from the defaults");
        }
    }
    // A first save finds a storage that can be read but not written before the game relies on it.
    if (!storage->Set(key, Serialize(values), reason)) {
        LogWarning("Preferences cannot be saved in this browser (" + reason +
                   "); the saved values are used, but changes will not be kept");
        return std::make_unique<MemoryPreferenceStore>(std::move(values));
    }
    // The constructor is public for make_unique, but its Token is private, so other code has to
    // come through Open.
    return std::make_unique<BrowserPreferenceStore>(Token{}, std::move(storage), std::move(values));
}

BrowserPreferenceStore::BrowserPreferenceStore(Token, std::unique_ptr<PageStorage> storage, Values values)
    : values_(std::move(values)), storage_(std::move(storage)) {
    // The callback holds `this`, which stays valid because the store cannot be copied. storage_ is
    // declared after values_ and so destroyed before it, which ends the callbacks while the values
    // still exist.
    storage_->WatchPage([this] { Save(); });
}

BrowserPreferenceStore::~BrowserPreferenceStore() {
    // Covers changes whose flush has not come yet; storage_ is still alive in the destructor's
    // body.
    Save();
}

// True means that the value is accepted in memory. Whether it reaches the page is known only
// later, in Save, which logs a failure.
bool BrowserPreferenceStore::SetInt(std::string_view key, int value) {
    if (!Storable(key)) {
        return false;
    }
    values_.SetInt(key, value);
    Changed();
    return true;
}

bool BrowserPreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!Storable(key, value)) {
        return false;
    }
    values_.SetString(key, value);
    Changed();
    return true;
}

bool BrowserPreferenceStore::DeleteKey(std::string_view key) {
    if (values_.HasKey(key)) {
        values_.DeleteKey(key);
        Changed();
    }
    return true;
}

bool BrowserPreferenceStore::DeleteAll() {
    values_.DeleteAll();
    Changed();
    return true;
}

// Three writes in one frame call FlushSoon once: the first sets saveAsked_, the other two find it
// set, and one Save then writes all three.
void BrowserPreferenceStore::Changed() {
    unsaved_ = true;
    if (!saveAsked_) {
        saveAsked_ = true;
        storage_->FlushSoon();
    }
}

void BrowserPreferenceStore::Save() {
    // Cleared before either early return. If it stayed set after a failed save, Changed would
    // never ask for a flush again.
    saveAsked_ = false;
    if (!unsaved_) {
        return;
    }
    std::string reason;
    if (!storage_->Set(kStorageKey, Serialize(values_.Entries()), reason)) {
        // Kept unsaved: the next write or page hide tries again.
        if (!reportedFailure_) {
            LogWarning("Preferences could not be saved (" + reason + "); trying again at the next change");
            reportedFailure_ = true;
        }
        return;
    }
    unsaved_ = false;
    // A later failure is a new run and gets its own warning.
    reportedFailure_ = false;
}

}  // namespace engine
