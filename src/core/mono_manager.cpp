/*
 * Keeps enabled components in one list sorted by priority and forwards the frame callbacks to
 * them. BaseMono's enable and disable handlers put a component on the list and take it off, and
 * the dispatcher's three callbacks walk it through Dispatch. The dispatcher is itself a BaseMono
 * and so signs up with itself; its own OnUpdate is the empty default, so a pass does not start
 * another.
 */
#include "src/core/mono_manager.h"

#include <algorithm>

#include "engine/time/time.h"

void BaseMono::OnEnable() {
    // Null without an active scene or once the dispatcher has been destroyed; the component then
    // stays unregistered.
    if (MonoManager* dispatcher = MonoManager::VInstance()) {
        dispatcher->Register(this, 100);
    }
}

void BaseMono::OnDisable() {
    // During shutdown the dispatcher may be gone; asking for it then must not make a new one.
    if (VellFramework::MonoSingleton<MonoManager>::isAlive) {
        if (MonoManager* dispatcher = MonoManager::VInstance()) {
            dispatcher->Deregister(this);
        }
    }
}

void MonoManager::Register(BaseMono* obj, int priority) {
    if (std::find(_updateables.begin(), _updateables.end(), obj) == _updateables.end()) {
        obj->priority = priority;
        _updateables.emplace_back(obj);
    }
    // The comparison dereferences every entry, so the list must hold only live components when
    // something signs up.
    std::sort(
        _updateables.begin(), _updateables.end(),
        [](const engine::Ref<BaseMono>& a, const engine::Ref<BaseMono>& b) { return Compare(*a, *b) < 0; });
}

void MonoManager::Deregister(BaseMono* obj) {
    if (const auto it = std::find(_updateables.begin(), _updateables.end(), obj); it != _updateables.end()) {
        _updateables.erase(it);
    }
}

// Returns 1, 0 or -1; priorities 50 and 100 give -1, which puts 50 first.
int MonoManager::Compare(const BaseMono& baseMono1, const BaseMono& baseMono2) {
    if (baseMono1.priority > baseMono2.priority) {
        return 1;
    }
    return baseMono1.priority == baseMono2.priority ? 0 : -1;
}

template <class Call>
void MonoManager::Dispatch(Call call) {
    // Indexed, because a call may sign components up or off.
    for (std::size_t i = 0; i < _updateables.size(); ++i) {
        // An entry whose component is gone reads as null and is passed over.
        if (BaseMono* target = _updateables[i].Get()) {
            call(*target);
        }
    }
}

void MonoManager::Update() {
    const float dt = engine::Time::DeltaTime();
    Dispatch([dt](BaseMono& target) { target.OnUpdate(dt); });
}

void MonoManager::FixedUpdate() {
    // Physics steps get the fixed step length, not the frame time that the other two callbacks
    // pass on.
    const float dt = engine::Time::FixedDeltaTime();
    Dispatch([dt](BaseMono& target) { target.OnFixedUpdate(dt); });
}

void MonoManager::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    Dispatch([dt](BaseMono& target) { target.OnLateUpdate(dt); });
}
