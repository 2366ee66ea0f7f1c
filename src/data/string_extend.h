#pragma once

#include <string>

namespace VellFramework {

class StringExtend {
public:
    StringExtend() = delete;

    // "  LevelData " gives "levelData". Throws std::invalid_argument for an empty or blank text.
    static std::string ToLowerCamelCase(const std::string& str);
};

}  // namespace VellFramework
