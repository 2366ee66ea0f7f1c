#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Parameterless handlers called in the order they were added. Each addition gets an id to remove it by.
class ListenerList {
public:
    using Id = std::uint64_t;

    Id AddListener(std::function<void()> listener);
    // False when no listener has that id.
    bool RemoveListener(Id id);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t Count() const { return listeners_.size(); }
    // Listeners added or removed by a listener take effect from the next call.
    void Invoke() const;

private:
    std::vector<std::pair<Id, std::function<void()>>> listeners_;
    Id nextId_ = 1;
};

}  // namespace engine
