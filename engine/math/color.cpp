/*
 * Converts colours to and from hex text, one byte per channel, so a round trip keeps only 8-bit
 * precision.
 */
#include "engine/math/color.h"

#include <cmath>

#include "engine/common/hex_digit.h"

namespace engine {
std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // Alpha stays 1 when the text has only six digits.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const std::optional<int> high = HexDigit(text[2 * i]);
        const std::optional<int> low = HexDigit(text[2 * i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        // "80" gives 8 * 16 + 0 = 128, or about 0.502.
        channels[i] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(8);
    for (const float channel : {r, g, b, a}) {
        // Rounds to the nearest byte: 0.5 becomes 127.5, then 128, written "80".
        const long byte = std::lround(Clamp01(channel) * 255.0f);
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0xF]);
    }
    return hex;
}

}  // namespace engine
