#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "src/pools/handed_out_list.h"
#include "src/pools/label.h"

class IPoolObjectBase;
class ObjectPool;

// Written by a pool onto every object it makes, so that the object's pool can be found again.
class PoolLabel final : public engine::Component {
public:
    PoolLabel() : Component(DataOnly{}) {}
    // An object destroyed while handed out leaves its pool's list at once; destroying the label alone
    // leaves the object listed.
    ~PoolLabel() override;

    Label label;

private:
    friend class ObjectPool;

    // The object's first component that hears about its pool life, as of a version of its components.
    IPoolObjectBase* listener_ = nullptr;
    std::uint32_t listenerVersion_ = 0;
    bool listenerKnown_ = false;

    // While the object is handed out: the pool that lists it, and where.
    engine::Ref<ObjectPool> handedOutBy_;
    HandedOutList::Slot slot_ = HandedOutList::kNoSlot;
};
