#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/browser_preference_store.h"

namespace engine {

// The page's `window.localStorage`. Flushes come from a zero-delay timeout (which runs once the frame
// that asked has ended) and from the page's `visibilitychange` to hidden and `pagehide` events.
class LocalStorage final : public PageStorage {
public:
    LocalStorage() = default;
    ~LocalStorage() override;
    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;

    bool Get(std::string_view key, std::optional<std::string>& text, std::string& reason) const override;
    bool Set(std::string_view key, std::string_view text, std::string& reason) override;
    bool Rename(std::string_view from, std::string_view to, std::string& reason) override;
    void WatchPage(std::function<void()> flush) override;
    void FlushSoon() override;

    // What the page's listeners call.
    void Flush() const;

private:
    std::function<void()> flush_;
    bool watching_ = false;
};

}  // namespace engine
