/*
 * Stores one handler list per event type and gives the shared send and register code its lookups.
 */
#include "src/core/event_manager.h"

#include <utility>

namespace VellFramework {

ITypeEventSystem::IRegistrations* EventManager::FindRegistrations(const EventKey& key) {
    const auto found = mEventRegistrations.find(key);
    return found == mEventRegistrations.end() ? nullptr : found->second.get();
}

ITypeEventSystem::IRegistrations& EventManager::AddRegistrations(const EventKey& key,
                                                                 std::unique_ptr<IRegistrations> made) {
    // The map holds pointers, so growing it moves no handler list and references returned earlier
    // stay valid.
    return *mEventRegistrations.emplace(key, std::move(made)).first->second;
}

}  // namespace VellFramework
