#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/scene/ref.h"
#include "src/core/delegate.h"
#include "src/core/delegate_list.h"
#include "src/core/event_key.h"
#include "src/core/un_register.h"

namespace VellFramework {

// Events are keyed by their exact type, so a key never stands for two different handler list types.
template <class T>
concept EventType = std::is_object_v<T> && std::same_as<T, std::remove_cv_t<T>>;

template <EventType T>
using EventHandler = Delegate<void(const T&)>;

// A typed event bus. Member templates cannot be virtual, so the four operations are written once here
// on top of the two lookups a bus provides; handles reach their bus through this interface.
class ITypeEventSystem : public engine::Trackable {
public:
    // An entry of the bus: the handler list of one event type, stored without its type.
    class IRegistrations {
    public:
        virtual ~IRegistrations() = default;
    };

    template <EventType T>
    class Registrations final : public IRegistrations {
    public:
        // The do-nothing handler stays first for good, so the list is never empty.
        Registrations() { OnEvent.Add(&Ignore); }

        DelegateList<void(const T&)> OnEvent;

    private:
        static void Ignore(const T&) {}
    };

    // Sends a new T made with its parameterless constructor.
    template <EventType T>
    void Send() {
        Send<T>(T());
    }

    // Calls the handlers registered under the type argument T (not the run-time type of `e`), in order.
    template <EventType T>
    void Send(const T& e) {
        if (Registrations<T>* registrations = Find<T>()) {
            registrations->OnEvent.Invoke(e);
        }
    }

    template <EventType T>
    std::shared_ptr<IUnRegister> Register(EventHandler<T> onEvent);

    // Removes the last-registered entry equal to `onEvent`, if any.
    template <EventType T>
    void UnRegister(const EventHandler<T>& onEvent) {
        if (Registrations<T>* registrations = Find<T>()) {
            registrations->OnEvent.RemoveLast(onEvent);
        }
    }

protected:
    // The entry of `key`, or null.
    virtual IRegistrations* FindRegistrations(const EventKey& key) = 0;
    // Keeps `made` as the entry of `key`, which has none yet, and returns it.
    virtual IRegistrations& AddRegistrations(const EventKey& key, std::unique_ptr<IRegistrations> made) = 0;

private:
    template <EventType T>
    Registrations<T>* Find() {
        IRegistrations* found = FindRegistrations(EventKey::Of<T>());
        return found ? static_cast<Registrations<T>*>(found) : nullptr;
    }
};

// The handle of one registration. Once used it holds neither bus nor handler, and using it again does
// nothing; neither does using it after its bus is gone.
template <EventType T>
class TypeEventSystemUnRegister final : public IUnRegister {
public:
    TypeEventSystemUnRegister(ITypeEventSystem& typeEventSystem, EventHandler<T> onEvent)
        : mTypeEventSystem(typeEventSystem), mOnEvent(std::move(onEvent)) {}

    ITypeEventSystem* TypeEventSystem() const { return mTypeEventSystem.Get(); }
    const EventHandler<T>& OnEvent() const { return mOnEvent; }

    void UnRegister() override {
        if (ITypeEventSystem* bus = mTypeEventSystem.Get()) {
            bus->UnRegister<T>(mOnEvent);
        }
        mTypeEventSystem.Reset();
        mOnEvent = {};
    }

private:
    engine::Ref<ITypeEventSystem> mTypeEventSystem;
    EventHandler<T> mOnEvent;
};

template <EventType T>
std::shared_ptr<IUnRegister> ITypeEventSystem::Register(EventHandler<T> onEvent) {
    Registrations<T>* registrations = Find<T>();
    if (!registrations) {
        registrations = static_cast<Registrations<T>*>(
            &AddRegistrations(EventKey::Of<T>(), std::make_unique<Registrations<T>>()));
    }
    registrations->OnEvent.Add(onEvent);
    return std::make_shared<TypeEventSystemUnRegister<T>>(*this, std::move(onEvent));
}

}  // namespace VellFramework
