#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/browser_preference_store.h"

namespace test_support {

// A page's storage in a map that outlives the storage object, as local storage outlives a page. Flushes
// asked for wait until the test ends the frame; failures are switched on by the test.
class FakePageStorage final : public engine::PageStorage {
public:
    using Texts = std::map<std::string, std::string, std::less<>>;

    explicit FakePageStorage(std::shared_ptr<Texts> texts) : texts_(std::move(texts)) {}

    bool Get(std::string_view key, std::optional<std::string>& text, std::string& reason) const override {
        if (failReads) {
            reason = "SecurityError: access is denied";
            return false;
        }
        const auto found = texts_->find(key);
        text = found == texts_->end() ? std::nullopt : std::optional<std::string>(found->second);
        return true;
    }
    bool Set(std::string_view key, std::string_view text, std::string& reason) override {
        if (failWrites || !Fits(key, text)) {
            reason = "QuotaExceededError: the quota has been exceeded";
            return false;
        }
        texts_->insert_or_assign(std::string(key), std::string(text));
        return true;
    }
    bool Rename(std::string_view from, std::string_view to, std::string& reason) override {
        if (failWrites) {
            reason = "QuotaExceededError: the quota has been exceeded";
            return false;
        }
        if (const auto found = texts_->find(from); found != texts_->end()) {
            if (!Fits(to, found->second)) {
                reason = "QuotaExceededError: the quota has been exceeded";
                return false;
            }
            (*texts_)[std::string(to)] = found->second;
            texts_->erase(found);
        }
        return true;
    }
    void WatchPage(std::function<void()> flush) override { flush_ = std::move(flush); }
    void FlushSoon() override { ++flushesAsked; }

    // What the page does once the frame is over, or when it is hidden or left.
    void EndFrame() {
        if (flushesAsked > 0) {
            flushesAsked = 0;
            flush_();
        }
    }
    void HidePage() { flush_(); }

    bool failReads = false;
    std::size_t quota = SIZE_MAX;  // bytes of keys and texts together, as a browser's storage limit
    bool failWrites = false;
    int flushesAsked = 0;

private:
    // Whether `key` can hold `text` within the quota: the old text under `key` makes room for it.
    bool Fits(std::string_view key, std::string_view text) const {
        std::size_t used = 0;
        for (const auto& [stored, value] : *texts_) {
            used += stored == key ? 0 : stored.size() + value.size();
        }
        return used + key.size() + text.size() <= quota;
    }

    std::shared_ptr<Texts> texts_;
    std::function<void()> flush_;
};

}  // namespace test_support
