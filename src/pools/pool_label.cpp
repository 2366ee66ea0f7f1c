#include "src/pools/pool_label.h"

#include "src/pools/object_pool.h"

// Only the object's own end takes it off the list: an object that merely lost its label is still out,
// and its pool must still be able to take it back.
PoolLabel::~PoolLabel() {
    ObjectPool* pool = handedOutBy_.Get();
    if (pool && Object().IsTearingDown()) {
        pool->Unlist(*this);
    }
}
