#pragma once

#include <cstddef>
#include <functional>
#include <typeindex>
#include <typeinfo>

namespace VellFramework {

// An event type as a map key: its type_index, with the hash worked out once per type instead of on
// every send (hashing a type_index hashes the type's name).
struct EventKey {
    std::type_index type;
    std::size_t hash;

    template <class T>
    static const EventKey& Of() {
        static const EventKey key{typeid(T), std::hash<std::type_index>{}(typeid(T))};
        return key;
    }

    friend bool operator==(const EventKey& a, const EventKey& b) { return a.type == b.type; }
};

struct EventKeyHash {
    std::size_t operator()(const EventKey& key) const { return key.hash; }
};

}  // namespace VellFramework
