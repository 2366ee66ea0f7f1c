#pragma once

#include <concepts>

#include "engine/math/color.h"

// Setters that store a value only when it differs from the current one and say whether they did, so a
// caller rebuilds only on a real change.
class SetPropertyUtilityExt {
public:
    SetPropertyUtilityExt() = delete;

    // False when all four channels already match.
    static bool SetColor(engine::Color& currentValue, const engine::Color& newValue) {
        if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b &&
            currentValue.a == newValue.a) {
            return false;
        }
        currentValue = newValue;
        return true;
    }

    // For handles that may be empty (smart or plain pointers): false when both are empty or the current
    // one already equals the new one.
    template <class T>
    requires requires(const T& value) {
        { value == nullptr } -> std::convertible_to<bool>;
        { value == value } -> std::convertible_to<bool>;
    }
    static bool SetClass(T& currentValue, const T& newValue) {
        if ((currentValue == nullptr && newValue == nullptr) ||
            (currentValue != nullptr && currentValue == newValue)) {
            return false;
        }
        currentValue = newValue;
        return true;
    }
};
