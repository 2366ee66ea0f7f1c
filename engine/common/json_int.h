#pragma once

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <optional>

namespace engine {

// The value as an int: none for a number out of the int range, a fraction or anything but a number.
inline std::optional<int> JsonInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= INT_MAX ? std::optional<int>(static_cast<int>(number)) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= INT_MIN && number <= INT_MAX ? std::optional<int>(static_cast<int>(number))
                                                      : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace engine
