/*
 * Turns runtime type information into readable names by demangling it through the C++ ABI library;
 * the short label is cut from the qualified name.
 */
#include "engine/scene/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the owner releases it with free.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeLabel(const std::type_info& type) {
    const std::string name = QualifiedTypeName(type);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace engine
