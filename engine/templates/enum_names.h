#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Names of an enumeration's values for templates and state dumps. Specialise for each enumeration
// used in a template field:
//   template <> struct EnumNames<MoneyType> {
//       static constexpr std::pair<MoneyType, std::string_view> values[] = {{MoneyType::Single, "Single"},
//       ...};
//   };
template <class E>
struct EnumNames;

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [value, text] : EnumNames<E>::values) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

template <class E>
std::string_view EnumName(E value) {
    for (const auto& [candidate, text] : EnumNames<E>::values) {
        if (candidate == value) {
            return text;
        }
    }
    return "?";
}

template <class E>
std::string EnumNameList() {
    std::string list;
    for (const auto& [value, text] : EnumNames<E>::values) {
        list += (list.empty() ? "\"" : ", \"") + std::string(text) + "\"";
    }
    return list;
}

}  // namespace engine
