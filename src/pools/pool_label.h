#pragma once

#include "engine/scene/component.h"
#include "src/pools/label.h"

// Written by a pool onto every object it makes, so that the object's pool can be found again.
class PoolLabel : public engine::Component {
public:
    Label label;
};
