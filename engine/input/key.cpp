/*
 * Converts between keys and their names through one table, indexed by the numeric value of Key.
 */
#include "engine/input/key.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

// The order must match the Key enumerators. A missing entry still compiles and leaves an empty
// name at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I",  "J",    "K",    "L",     "M",     "N",
    "O", "P", "Q", "R", "S", "T", "U", "V", "W",  "X",    "Y",    "Z",     "0",     "1",
    "2", "3", "4", "5", "6", "7", "8", "9", "Up", "Down", "Left", "Right", "Space", "Escape",
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Comparing both ranges to their ends makes lengths count, so "U" does not match "Up". The
    // unsigned char parameters keep negative values out of tolower, where they are undefined.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (EqualIgnoringCase(name, kNames[i])) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCount ? kNames[index] : std::string_view{};
}

}  // namespace engine
