#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "src/pools/label.h"

class IPoolObjectBase;

// Written by a pool onto every object it makes, so that the object's pool can be found again.
class PoolLabel final : public engine::Component {
public:
    PoolLabel() : Component(DataOnly{}) {}

    Label label;

    // The object's component that hears about its pool life, found once when the pool made the object.
    IPoolObjectBase* Listener() const { return listenerOwner_ ? listener_ : nullptr; }
    void SetListener(IPoolObjectBase* listener, engine::Component* owner) {
        listener_ = listener;
        listenerOwner_ = owner;
    }

private:
    IPoolObjectBase* listener_ = nullptr;
    engine::Ref<engine::Component> listenerOwner_;  // empties the listener once its component is gone
};
