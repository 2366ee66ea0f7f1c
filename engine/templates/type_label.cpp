/*
 * Demangles a type's name and keeps what follows the last "::", using the raw name if demangling
 * fails.
 */
#include "engine/templates/type_label.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeLabel(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace engine
