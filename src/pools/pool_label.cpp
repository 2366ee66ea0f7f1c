#include "src/pools/pool_label.h"

#include "src/pools/object_pool.h"

// The reference is empty when the object is idle or the pool is gone.
PoolLabel::~PoolLabel() {
    if (ObjectPool* pool = handedOutBy_.Get()) {
        pool->Unlist(*this);
    }
}
