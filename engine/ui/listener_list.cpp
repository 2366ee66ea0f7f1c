/*
 * Keeps handlers in a vector under ids that count up from 1, so removing one leaves the others'
 * order and ids unchanged.
 */
#include "engine/ui/listener_list.h"

#include <algorithm>

namespace engine {

ListenerList::Id ListenerList::AddListener(std::function<void()> listener) {
    const Id id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

bool ListenerList::RemoveListener(Id id) {
    return std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; }) > 0;
}

void ListenerList::Invoke() const {
    // Iterating a copy keeps the loop valid when a handler changes the list.
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot) {
        entry.second();
    }
}

}  // namespace engine
