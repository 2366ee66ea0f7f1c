/*
 * Keeps a touch's finger id stable, and gives a new touch the lowest id not held: with 0 and 2
 * held, it gets 1.
 */
#include "engine/window/finger_ids.h"

#include <algorithm>

namespace engine {

int FingerIds::For(std::int64_t touch) {
    if (const auto found = fingers_.find(touch); found != fingers_.end()) {
        return found->second;
    }
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers_.emplace(touch, id);
    return id;
}

}  // namespace engine
