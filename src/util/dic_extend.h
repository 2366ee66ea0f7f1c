/*
 * Tests whether a map holds nothing but empty values, choosing the test for the value type at
 * compile time. The traits sort types into optionals and nullable handles, and IsEmptyValue picks
 * its branch from them. The scan stops at the first value that is not empty.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/scene/ref.h"

namespace dic_extend_detail {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

// Types that are compared with nullptr. Another handle type needs its own specialisation here, or
// its null values count as filled unless it converts to a text view.
template <class T>
inline constexpr bool kIsNullable = std::is_pointer_v<T> || std::is_null_pointer_v<T>;
template <class T>
inline constexpr bool kIsNullable<std::shared_ptr<T>> = true;
template <class T>
inline constexpr bool kIsNullable<std::unique_ptr<T>> = true;
template <class T>
inline constexpr bool kIsNullable<engine::Ref<T>> = true;

}  // namespace dic_extend_detail

class DicExtend {
public:
    DicExtend() = delete;

    // True when every value is empty: null (pointers, handles, empty optionals) or a text that is
    // empty. Numbers, booleans and containers never are. A map without entries gives true.
    template <class Map>
    static bool IsAllValueIsNull(const Map& dictionary) {
        for (const auto& entry : dictionary) {
            if (!IsEmptyValue(entry.second)) {
                return false;
            }
        }
        return true;
    }

private:
    template <class T>
    static bool IsEmptyValue(const T& value) {
        // Text comes first because a C string is both a pointer and a text: as a mere pointer, ""
        // would count as filled.
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            if constexpr (dic_extend_detail::kIsNullable<T>) {
                // A text view must not be built from a null pointer, so null is settled before the
                // conversion below.
                if (value == nullptr) {
                    return true;
                }
            }
            return std::string_view(value).empty();
        } else if constexpr (dic_extend_detail::kIsOptional<T>) {
            // The content is tested by the same rules: an optional holding an empty string is
            // empty, one holding 0 is not.
            return !value || IsEmptyValue(*value);
        } else if constexpr (dic_extend_detail::kIsNullable<T>) {
            return value == nullptr;
        } else {
            return false;
        }
    }
};
