/*
 * Keeps texts in the browser's `window.localStorage` by calling small JavaScript functions from
 * C++. Each call passes plain C strings down and gets an int back; a value or failure reason waits
 * in one slot shared by the whole page until TakeText copies it out, so it must be taken before
 * the next call. Saves run the other way: a page event or a timeout calls the exported C function
 * with the object's address, which runs the callback given to WatchPage. FlushSoon does nothing
 * until WatchPage has been called.
 */
#include "engine/prefs/local_storage_web.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <utility>

// The page side keeps the text of the last call (a value or the reason of a failure) until it is taken,
// and one record of listeners and pending timeout per storage object, by its address.
// clang-format off
EM_JS(int, room_runner_storage_get, (const char* key), {
    var page = Module.roomRunnerStorage = Module.roomRunnerStorage || {text: "", watches: {}};
    try {
        // Inside the try because merely reaching `localStorage` can throw when the browser blocks
        // storage.
        var text = window.localStorage.getItem(UTF8ToString(key));
        // An absent key gives null and returns 0, while a stored empty text returns 1, so the two
        // stay distinct.
        if (text === null) return 0;
        page.text = text;
        return 1;
    } catch (e) {
        page.text = String(e && e.message || e);
        return -1;
    }
});

// The length goes along because a string_view need not end in a nul.
EM_JS(int, room_runner_storage_set, (const char* key, const char* text, int length), {
    var page = Module.roomRunnerStorage = Module.roomRunnerStorage || {text: "", watches: {}};
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
        return 1;
    } catch (e) {
        page.text = String(e && e.message || e);
        return 0;
    }
});

EM_JS(int, room_runner_storage_rename, (const char* from, const char* to), {
    var page = Module.roomRunnerStorage = Module.roomRunnerStorage || {text: "", watches: {}};
    try {
        var storage = window.localStorage;
        var key = UTF8ToString(from);
        var text = storage.getItem(key);
        if (text !== null) {
            // The copy is written before the original is removed: if the quota refuses it, the
            // exception leaves the saved text where it was. Both copies must therefore fit for a
            // moment.
            storage.setItem(UTF8ToString(to), text);
            storage.removeItem(key);
        }
        return 1;
    } catch (e) {
        page.text = String(e && e.message || e);
        return 0;
    }
});

// Counts UTF-8 bytes, not JavaScript characters, and leaves out the nul: "é" is one character
// there but gives 2.
EM_JS(int, room_runner_storage_text_length, (), {
    return lengthBytesUTF8(Module.roomRunnerStorage.text);
});

EM_JS(void, room_runner_storage_take_text, (char* buffer, int size), {
    stringToUTF8(Module.roomRunnerStorage.text, buffer, size);
    Module.roomRunnerStorage.text = "";
});

EM_JS(void, room_runner_storage_watch, (void* storage), {
    var page = Module.roomRunnerStorage = Module.roomRunnerStorage || {text: "", watches: {}};
    var flush = function() { _room_runner_storage_flush(storage); };
    var watch = {
        timeout: null,
        flush: flush,
        visibility: function() { if (document.visibilityState === "hidden") flush(); },
    };
    document.addEventListener("visibilitychange", watch.visibility);
    window.addEventListener("pagehide", flush);
    page.watches[storage] = watch;
});

EM_JS(void, room_runner_storage_flush_soon, (void* storage), {
    var watch = Module.roomRunnerStorage.watches[storage];
    if (watch && watch.timeout === null) {
        // Requests made while a timeout is pending share it, so many writes in a frame lead to one
        // flush.
        watch.timeout = setTimeout(function() {
            // Cleared before the flush, so that a request made during it gets a timeout of its
            // own.
            watch.timeout = null;
            watch.flush();
        }, 0);
    }
});

// Removes listeners and timeout, which hold the object's raw address and would otherwise call into
// a destroyed object.
EM_JS(void, room_runner_storage_unwatch, (void* storage), {
    var watch = Module.roomRunnerStorage.watches[storage];
    if (watch) {
        if (watch.timeout !== null) clearTimeout(watch.timeout);
        document.removeEventListener("visibilitychange", watch.visibility);
        window.removeEventListener("pagehide", watch.flush);
        delete Module.roomRunnerStorage.watches[storage];
    }
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void room_runner_storage_flush(const engine::LocalStorage* storage) {
    storage->Flush();
}

namespace engine {
namespace {

// For a waiting "abc" the length is 3, the buffer 4 bytes, and the result is cut back to 3.
std::string TakeText() {
    const auto length = static_cast<std::size_t>(room_runner_storage_text_length());
    // With room for the terminating nul the copy writes.
    std::string text(length + 1, '\0');
    room_runner_storage_take_text(text.data(), static_cast<int>(text.size()));
    text.resize(length);
    return text;
}

}  // namespace

LocalStorage::~LocalStorage() {
    if (watching_) {
        room_runner_storage_unwatch(this);
    }
}

bool LocalStorage::Get(std::string_view key, std::optional<std::string>& text, std::string& reason) const {
    const int found = room_runner_storage_get(std::string(key).c_str());
    if (found < 0) {
        reason = TakeText();
        return false;
    }
    // Nothing was put in the slot for an absent key, so it is not read then.
    text = found ? std::optional<std::string>(TakeText()) : std::nullopt;
    return true;
}

bool LocalStorage::Set(std::string_view key, std::string_view text, std::string& reason) {
    if (!room_runner_storage_set(std::string(key).c_str(), text.data(), static_cast<int>(text.size()))) {
        reason = TakeText();
        return false;
    }
    return true;
}

bool LocalStorage::Rename(std::string_view from, std::string_view to, std::string& reason) {
    if (!room_runner_storage_rename(std::string(from).c_str(), std::string(to).c_str())) {
        reason = TakeText();
        return false;
    }
    return true;
}

void LocalStorage::WatchPage(std::function<void()> flush) {
    flush_ = std::move(flush);
    // A second call only swaps the callback; registering again would leave the first listeners
    // with no record to remove them by.
    if (!watching_) {
        room_runner_storage_watch(this);
        watching_ = true;
    }
}

void LocalStorage::FlushSoon() {
    // The page's record exists only once watching has begun, and the JavaScript side reads it
    // unchecked.
    if (watching_) {
        room_runner_storage_flush_soon(this);
    }
}

void LocalStorage::Flush() const {
    if (flush_) {
        flush_();
    }
}

}  // namespace engine
