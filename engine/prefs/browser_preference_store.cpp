#include "engine/prefs/browser_preference_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "engine/common/json_int.h"
#include "engine/common/utc_time.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kReportLength = 200;
// Our object holds only ints and strings; deeper texts are refused before a parser recurses into them.
constexpr int kDeepestNesting = 64;
// Of a text too large to be copied aside whole, this much is kept.
constexpr std::size_t kBoundedCopy = 64 * 1024;

// How deep arrays and objects nest in a JSON text, counted without recursion; strings are skipped.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\') {
                ++at;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The first `size` bytes of `text`, cut back to a whole UTF-8 character.
std::string_view Head(std::string_view text, std::size_t size) {
    if (text.size() <= size) {
        return text;
    }
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xc0) == 0x80) {
        --size;
    }
    return text.substr(0, size);
}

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

// An unused `room-runner:prefs.<label>-<UTC time>[-n]`, so that an earlier copy is never overwritten.
std::optional<std::string> FreeAsideKey(const PageStorage& storage, std::string_view label,
                                        std::string& reason) {
    const std::string base =
        std::string(BrowserPreferenceStore::kStorageKey) + "." + std::string(label) + "-" + UtcStamp();
    std::string key = base;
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

// Moves the unreadable `text` saved under `key` aside; where there is no room for a second copy of a
// large one, its first bytes. Logs what became of it; false when it is still in the way.
bool SetAsideUnreadable(PageStorage& storage, std::string_view key, const std::string& text,
                        const std::string& unread) {
    std::string reason;
    const std::optional<std::string> aside = FreeAsideKey(storage, "corrupt", reason);
    if (aside && storage.Rename(key, *aside, reason)) {
        LogWarning("Saved preferences could not be read (" + unread + "); moved them to " + *aside +
                   " and started from the defaults");
        return true;
    }
    std::string bounded;
    if (aside && text.size() > kBoundedCopy && storage.Set(*aside, Head(text, kBoundedCopy), bounded)) {
        LogWarning("Saved preferences could not be read (" + unread + ") and, at " +
                   std::to_string(text.size()) + " bytes, cannot be moved aside whole (" + reason +
                   "); kept their first " + std::to_string(Head(text, kBoundedCopy).size()) + " bytes in " +
                   *aside + " and started from the defaults");
        return true;
    }
    // Saving over it would lose it: it stays as it is.
    LogWarning("Saved preferences could not be read (" + unread + ") and cannot be moved aside (" + reason +
               "); preferences are kept in memory only and will not be saved");
    return false;
}

}  // namespace

std::optional<BrowserPreferenceStore::Values> BrowserPreferenceStore::Parse(std::string_view text,
                                                                            std::string& reason) {
    if (NestingDepth(text) > kDeepestNesting) {
        reason = "nested deeper than " + std::to_string(kDeepestNesting) + " levels";
        return std::nullopt;
    }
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
        std::string unread;
        if (auto parsed = Parse(*saved, unread)) {
            values = std::move(*parsed);
        } else if (!SetAsideUnreadable(*storage, key, *saved, unread)) {
            return std::make_unique<MemoryPreferenceStore>();
        }
    }
    // A first save finds a storage that can be read but not written before the game relies on it.
    if (!storage->Set(key, Serialize(values), reason)) {
        LogWarning("Preferences cannot be saved in this browser (" + reason +
                   "); the saved values are used, but changes will not be kept");
        return std::make_unique<MemoryPreferenceStore>(std::move(values));
    }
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

bool BrowserPreferenceStore::SetInt(std::string_view key, int value) {
    if (!Storable(key)) {
        return false;
    }
    values_.SetInt(key, value);
    Changed(key, value);
    return true;
}

bool BrowserPreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!Storable(key, value)) {
        return false;
    }
    values_.SetString(key, value);
    Changed(key, std::string(value));
    return true;
}

bool BrowserPreferenceStore::DeleteKey(std::string_view key) {
    if (values_.HasKey(key)) {
        values_.DeleteKey(key);
        Changed(key, std::nullopt);
    }
    return true;
}

bool BrowserPreferenceStore::DeleteAll() {
    values_.DeleteAll();
    changes_.clear();
    cleared_ = true;
    Changed();
    return true;
}

void BrowserPreferenceStore::Changed(std::string_view key, std::optional<Value> value) {
    changes_.insert_or_assign(std::string(key), std::move(value));
    Changed();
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
    saveAsked_ = false;
    if (!unsaved_) {
        return;
    }
    // Another tab may have saved since this one read: its values stay, with this tab's changes over them.
    std::optional<std::string> stored;
    std::string reason;
    Values merged;
    if (!storage_->Get(kStorageKey, stored, reason)) {
        ReportSaveFailure(reason);
        return;
    }
    if (stored && !cleared_) {
        std::string unread;
        if (auto parsed = Parse(*stored, unread)) {
            merged = std::move(*parsed);
        } else if (SetAsideUnreadable(*storage_, kStorageKey, *stored, unread)) {
            // Spoiled since this tab read it: what this tab holds is the best there is.
            merged = values_.Entries();
        } else {
            return;
        }
    }
    for (const auto& [key, value] : changes_) {
        Apply(merged, key, value);
    }
    if (!storage_->Set(kStorageKey, Serialize(merged), reason)) {
        ReportSaveFailure(reason);
        return;
    }
    changes_.clear();
    cleared_ = false;
    unsaved_ = false;
    reportedFailure_ = false;
}

void BrowserPreferenceStore::ReportSaveFailure(const std::string& reason) {
    // Kept unsaved: the next write or page hide tries again.
    if (!reportedFailure_) {
        LogWarning("Preferences could not be saved (" + reason + "); trying again at the next change");
        reportedFailure_ = true;
    }
}

bool BrowserPreferenceStore::SetAside(PageStorage& storage) {
    const std::string key(kStorageKey);
    std::optional<std::string> saved;
    std::string reason;
    if (storage.Get(key, saved, reason) && !saved) {
        return true;
    }
    const std::optional<std::string> aside =
        saved ? FreeAsideKey(storage, "before-fresh", reason) : std::nullopt;
    if (aside && storage.Rename(key, *aside, reason)) {
        Log("The saved progress is set aside as " + *aside + "; the game starts from the defaults");
        return true;
    }
    LogWarning("The saved progress cannot be set aside (" + reason +
               "); it is left as it is, and this run starts from the defaults in memory only");
    return false;
}

}  // namespace engine
