#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The name of a type as written in code, with its namespaces: "VellFramework::EventManager".
std::string QualifiedTypeName(const std::type_info& type);
// The class name without namespaces, for messages and object names: "EventManager".
std::string TypeLabel(const std::type_info& type);

template <class T>
std::string TypeLabel() {
    return TypeLabel(typeid(T));
}

}  // namespace engine
