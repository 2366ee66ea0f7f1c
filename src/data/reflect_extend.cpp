/*
 * Finds a type by its short name, first among the registered data classes, then in the engine's
 * component registry. Both paths settle on the full dotted name, and a data class wins over a
 * component of the same name.
 */
#include "src/data/reflect_extend.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/templates/component_registry.h"

namespace VellFramework {
namespace {

constexpr std::string_view kNamespace = "VellFramework.";

// "VellFramework::LevelManager" as "VellFramework.LevelManager".
std::string DottedName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it must be released with free, not delete.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

}  // namespace

// A local static is built on first use, so types can be registered during the static
// initialisation of other files.
std::map<std::string, std::vector<std::string>>& ReflectExtend::DataTypes() {
    static std::map<std::string, std::vector<std::string>> types;
    return types;
}

std::optional<ScriptType> ReflectExtend::GetScript(const std::string& scriptName) {
    const std::string fullName = std::string(kNamespace) + scriptName;
    if (const auto data = DataTypes().find(fullName); data != DataTypes().end()) {
        return ScriptType{fullName, data->second};
    }
    const engine::ComponentType* component = engine::ComponentRegistry::Global().Find(scriptName);
    // The registry is searched by the short name alone; this comparison turns away a component
    // from another namespace.
    if (!component || DottedName(component->cppType.name()) != fullName) {
        return std::nullopt;
    }
    ScriptType type{fullName, {}};
    for (const engine::FieldInfo& field : component->fields) {
        type.properties.push_back(field.name);
    }
    return type;
}

std::vector<std::string> ReflectExtend::GetScriptProperty(const ScriptType& scriptName) {
    return scriptName.properties;
}

}  // namespace VellFramework
