#pragma once

// Implemented by a component of a pooled object that wants to hear about its pool life. The pool calls
// the first such component of the object itself, not of its children.
class IPoolObjectBase {
public:
    virtual ~IPoolObjectBase() = default;
    virtual void OnInstant() = 0;      // just made
    virtual void OnSpawnBefore() = 0;  // about to be activated by a spawn
    virtual void OnSpawnEnd() = 0;     // just activated
    virtual void OnDeSpawn() = 0;      // being taken back or destroyed by the pool
};
