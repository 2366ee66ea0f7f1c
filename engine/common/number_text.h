#pragma once

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decimal text of floating-point numbers, the same on every standard library (some lack std::from_chars
// and std::to_chars for floating point). The program keeps the "C" locale, so the point is '.'.

// The whole of `text` as [-]digits[.digits][e[+-]digits] (digits on at least one side of the point);
// none for anything else, and for a value out of float's range.
inline std::optional<float> ParseFloat(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at - start;
    };
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (digits() == 0) {
            return std::nullopt;
        }
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    const std::string terminated(text);
    errno = 0;
    const float value = std::strtof(terminated.c_str(), nullptr);
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

// The shortest text that reads back as `value`, fixed or scientific, whichever is shorter (fixed on a
// tie): "0.1", "100", "1e+10", "-2.5", "nan".
inline std::string FloatText(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char scientific[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) {
            break;
        }
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent),
                  static_cast<double>(value));
    return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
}

}  // namespace engine
