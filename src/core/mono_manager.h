#pragma once

#include <vector>

#include "engine/scene/ref.h"
#include "src/core/base_mono.h"
#include "src/core/mono_singleton.h"

// The update dispatcher: calls the signed-up components' OnUpdate, OnFixedUpdate and OnLateUpdate
// from its own per-frame callbacks, in ascending priority.
class MonoManager : public VellFramework::MonoSingleton<MonoManager> {
public:
    // Signs `obj` up once; a repeat leaves its priority as it was. Either way the list is re-sorted
    // (not stably: equal priorities keep no promised order).
    void Register(BaseMono* obj, int priority = 100);
    void Deregister(BaseMono* obj);

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    static int Compare(const BaseMono& baseMono1, const BaseMono& baseMono2);
    template <class Call>
    void Dispatch(Call call);

    // Signed-up components; they leave when disabled, which comes before any destruction.
    std::vector<engine::Ref<BaseMono>> _updateables;
};
