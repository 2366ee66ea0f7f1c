#pragma once

#include <memory>
#include <utility>
#include <vector>

// What the pool manager keeps of a pool whose class it no longer knows.
class ClassObjectPoolBase {
public:
    virtual ~ClassObjectPoolBase() = default;
};

// Recycles plain objects of one class through a last-in first-out stack. The pool owns its idle
// objects; an object handed out is owned by the taker until it is given back. Objects are not reset
// here: the taker prepares what it takes.
template <class T>
class ClassObjectPool final : public ClassObjectPoolBase {
public:
    // Made full: `maxcount` new objects, none when it is 0 or less (which also lifts the limit).
    explicit ClassObjectPool(int maxcount) : m_MaxCount(maxcount) {
        if (maxcount <= 0) {
            return;
        }
        m_Pool.reserve(static_cast<std::size_t>(maxcount));
        for (int i = 0; i < maxcount; ++i) {
            m_Pool.push_back(NewAClass());
        }
    }

    // The object given back last; a new one when none is idle and `createIfPoolEmpty`, else empty.
    std::unique_ptr<T> Spawn(bool createIfPoolEmpty) {
        std::unique_ptr<T> obj;
        if (!m_Pool.empty()) {
            obj = std::move(m_Pool.back());
            m_Pool.pop_back();
        } else if (!createIfPoolEmpty) {
            return nullptr;
        } else {
            obj = NewAClass();
        }
        ++m_MoRecycleCount;
        return obj;
    }

    // Keeps `obj` for the next Spawn. False for an empty `obj`, and when the pool is full: the object is
    // then destroyed. Ownership makes giving one object back twice impossible.
    bool DeSpawn(std::unique_ptr<T> obj) {
        if (!obj) {
            return false;
        }
        --m_MoRecycleCount;
        if (m_MaxCount > 0 && static_cast<int>(m_Pool.size()) >= m_MaxCount) {
            return false;
        }
        m_Pool.push_back(std::move(obj));
        return true;
    }

    int IdleCount() const { return static_cast<int>(m_Pool.size()); }
    // Objects handed out minus objects given back.
    int MoRecycleCount() const { return m_MoRecycleCount; }

private:
    static std::unique_ptr<T> NewAClass() { return std::make_unique<T>(); }

    std::vector<std::unique_ptr<T>> m_Pool;  // the top of the stack is the back
    int m_MaxCount;
    int m_MoRecycleCount = 0;
};
