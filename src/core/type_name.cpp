/*
 * Rewrites the engine's qualified type name in place, turning each "::" into a point, while the
 * short name is the engine's label unchanged.
 */
#include "src/core/type_name.h"

#include "engine/scene/type_name.h"

namespace VellFramework {

std::string FullTypeName(const std::type_info& type) {
    std::string name = engine::QualifiedTypeName(type);
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

std::string SimpleTypeName(const std::type_info& type) {
    return engine::TypeLabel(type);
}

}  // namespace VellFramework
