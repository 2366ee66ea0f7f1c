#pragma once

#include <string>
#include <typeinfo>

namespace VellFramework {

// The qualified name of a type with its namespaces joined by points, e.g. "VellFramework.EventManager".
std::string FullTypeName(const std::type_info& type);
// The name of a type without its namespaces, e.g. "EventManager".
std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

template <class T>
std::string SimpleTypeName() {
    return SimpleTypeName(typeid(T));
}

}  // namespace VellFramework
