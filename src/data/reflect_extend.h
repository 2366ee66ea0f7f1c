#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/core/type_name.h"

namespace VellFramework {

// A type of the game's own code found by name, with its registered fields.
struct ScriptType {
    std::string fullName;  // "VellFramework.LevelManager"
    std::vector<std::string> properties;
};

// Type lookup by name over the component registry and the data classes registered here.
class ReflectExtend {
public:
    ReflectExtend() = delete;

    // Makes a data class (a record read from JSON) known by its full name.
    template <class T>
    static void RegisterDataType(std::vector<std::string> properties) {
        DataTypes()[FullTypeName<T>()] = std::move(properties);
    }

    // The type named "VellFramework." + `scriptName`, or none.
    static std::optional<ScriptType> GetScript(const std::string& scriptName);
    static std::vector<std::string> GetScriptProperty(const ScriptType& scriptName);

private:
    static std::map<std::string, std::vector<std::string>>& DataTypes();
};

}  // namespace VellFramework
