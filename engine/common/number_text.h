#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// The shortest %g text that reads back as `value` ("0.1", "1e+10", "-2.5").
inline std::string FloatText(float value) {
    char buffer[32];
    for (int precision = 1; precision < 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) {
            return buffer;
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

}  // namespace engine
