#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// A readable name of a type for messages: the class name without namespaces.
std::string TypeLabel(const std::type_info& type);

template <class T>
std::string TypeLabel() {
    return TypeLabel(typeid(T));
}

}  // namespace engine
