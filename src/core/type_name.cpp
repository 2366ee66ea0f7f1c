#include "src/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace VellFramework {
namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

std::string FullTypeName(const std::type_info& type) {
    std::string name = Demangled(type);
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

std::string SimpleTypeName(const std::type_info& type) {
    const std::string name = Demangled(type);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace VellFramework
