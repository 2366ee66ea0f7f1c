#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "src/core/singleton.h"
#include "src/plain_pools/class_object_pool.h"

// One plain-object pool per class, made on first use with 20 idle objects and kept for the run.
class ClassObjectPoolManager : public VellFramework::Singleton<ClassObjectPoolManager> {
public:
    // Never empty: a new object is made when T's pool has none idle.
    template <class T>
    std::unique_ptr<T> GetClassObjectFromPool() {
        return GetOrCreateClassPool<T>().Spawn(true);
    }

    // False when `obj` is empty or T's pool is full; a refused object is destroyed.
    template <class T>
    bool GiveBackClassObjectTomPool(std::unique_ptr<T> obj) {
        return GetOrCreateClassPool<T>().DeSpawn(std::move(obj));
    }

private:
    friend class VellFramework::SingletonCreator;
    ClassObjectPoolManager() = default;

    template <class T>
    ClassObjectPool<T>& GetOrCreateClassPool(int maxcount = 20) {
        ClassObjectPoolBase* pool = FindPool(typeid(T));
        if (!pool) {
            pool = &AddPool(typeid(T), std::make_unique<ClassObjectPool<T>>(maxcount));
        }
        return static_cast<ClassObjectPool<T>&>(*pool);
    }

    ClassObjectPoolBase* FindPool(std::type_index type) const;
    ClassObjectPoolBase& AddPool(std::type_index type, std::unique_ptr<ClassObjectPoolBase> pool);

    std::unordered_map<std::type_index, std::unique_ptr<ClassObjectPoolBase>> m_ClassPoolDic;
};
