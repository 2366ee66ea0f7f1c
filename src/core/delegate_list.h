#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "src/core/delegate.h"

namespace VellFramework {

template <class Signature>
class DelegateList;

// Handlers in registration order, duplicates allowed. A call goes to exactly the handlers present when
// it began. Changes made while a call is iterating the handlers go to a copy, and the vector being
// iterated is kept until the last call returns; a call on an unchanged list allocates nothing.
//
// The handlers may change the list during a call but must not destroy it.
template <class R, class... Args>
class DelegateList<R(Args...)> {
public:
    using Handler = Delegate<R(Args...)>;

    DelegateList() = default;
    DelegateList(const DelegateList&) = delete;
    DelegateList& operator=(const DelegateList&) = delete;

    // An empty handler is not added.
    void Add(Handler handler) {
        if (handler) {
            Writable().push_back(std::move(handler));
        }
    }

    // Removes the last-added entry equal to `handler`; false if there is none.
    bool RemoveLast(const Handler& handler) {
        const auto found = std::find(handlers_.rbegin(), handlers_.rend(), handler);
        if (found == handlers_.rend()) {
            return false;
        }
        const auto index = std::distance(handlers_.begin(), found.base()) - 1;
        std::vector<Handler>& writable = Writable();
        writable.erase(writable.begin() + index);
        return true;
    }

    // Drops every handler; calls in progress finish with the list they started with.
    void Clear() { Writable().clear(); }

    std::size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }

    // Calls every handler present now, in order, with the same arguments. For a non-void result,
    // returns the last handler's result, or nothing when there was no handler.
    template <class... A>
    auto Invoke(A&&... args) {
        const CallScope scope(*this);
        // A moved vector keeps its buffer, so this range stays valid when the vector is retired.
        const Handler* const begin = handlers_.data();
        const Handler* const end = begin + handlers_.size();
        if constexpr (std::is_void_v<R>) {
            for (const Handler* handler = begin; handler != end; ++handler) {
                (*handler)(args...);
            }
        } else {
            if (begin == end) {
                return std::optional<R>();
            }
            for (const Handler* handler = begin; handler != end - 1; ++handler) {
                (*handler)(args...);  // only the last result counts
            }
            return std::optional<R>((*(end - 1))(args...));
        }
    }

private:
    // Marks a call in progress, also when a handler throws.
    class CallScope {
    public:
        explicit CallScope(DelegateList& list) : list_(list) {
            ++list_.calls_;
            list_.iterated_ = true;
        }
        ~CallScope() {
            if (--list_.calls_ == 0) {
                list_.retired_.clear();
                list_.iterated_ = false;
            }
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        DelegateList& list_;
    };

    std::vector<Handler>& Writable() {
        if (iterated_) {
            std::vector<Handler> copy = handlers_;
            retired_.push_back(std::move(handlers_));
            handlers_ = std::move(copy);
            iterated_ = false;  // until a new call starts on the copy
        }
        return handlers_;
    }

    std::vector<Handler> handlers_;
    // Vectors that calls in progress still iterate.
    std::vector<std::vector<Handler>> retired_;
    int calls_ = 0;
    bool iterated_ = false;  // a call in progress iterates handlers_
};

}  // namespace VellFramework
