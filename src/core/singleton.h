#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "src/core/type_name.h"

namespace VellFramework {

class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void OnSingletonInit() = 0;
};

// Makes plain singletons through their non-public parameterless constructor. A manager grants it
// access with `friend class VellFramework::SingletonCreator;`.
class SingletonCreator {
public:
    SingletonCreator() = delete;

    template <class T>
    requires std::is_base_of_v<ISingleton, T>
    static std::unique_ptr<T> CreateSingleton() {
        // A public parameterless constructor would let anyone make a second instance.
        if constexpr (std::is_default_constructible_v<T>) {
            throw std::runtime_error("Non-Public Constructor() not found! in " + FullTypeName<T>());
        } else {
            std::unique_ptr<T> created(new T());  // the constructor is private: make_unique cannot reach it
            static_cast<ISingleton&>(*created).OnSingletonInit();
            return created;
        }
    }
};

// A plain manager made on first use: `EventManager::VInstance()`.
template <class T>
class Singleton : public ISingleton {
public:
    // Creates the instance under a lock of this type on first read. A failing creation throws to the
    // reader and stores nothing.
    static T* VInstance() {
        const std::lock_guard<std::mutex> hold(VLock);
        if (!instance) {
            instance = SingletonCreator::CreateSingleton<T>();
        }
        return instance.get();
    }

    // Forgets the instance; the next read makes a new one. The old object is kept until the process
    // ends, so pointers that callers still hold stay valid.
    virtual void Dispose() {
        const std::lock_guard<std::mutex> hold(VLock);
        if (instance) {
            retired.push_back(std::move(instance));
        }
    }

    void OnSingletonInit() override {}

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> instance;
    static inline std::vector<std::unique_ptr<T>> retired;
    static inline std::mutex VLock;
};

}  // namespace VellFramework
