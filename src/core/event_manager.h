#pragma once

#include <memory>
#include <unordered_map>

#include "src/core/singleton.h"
#include "src/core/type_event_system.h"

namespace VellFramework {

// The game's event bus: `EventManager::VInstance()->Send<GameOver>()`. Registrations outlive scene
// changes until they are undone.
class EventManager final : public Singleton<EventManager>, public ITypeEventSystem {
private:
    friend class SingletonCreator;
    EventManager() = default;

    IRegistrations* FindRegistrations(const EventKey& key) override;
    IRegistrations& AddRegistrations(const EventKey& key, std::unique_ptr<IRegistrations> made) override;

    // One entry per event type that ever had a handler registered; entries are never taken out.
    std::unordered_map<EventKey, std::unique_ptr<IRegistrations>, EventKeyHash> mEventRegistrations;
};

}  // namespace VellFramework
