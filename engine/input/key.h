#pragma once

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape,
    Count  // not a key: the number of keys
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Names as scripts and settings write them: "A".."Z", "0".."9", "Up", "Down", "Left", "Right", "Space",
// "Escape". Matching ignores case.
std::optional<Key> KeyFromName(std::string_view name);
// The name KeyFromName reads back; empty for Key::Count.
std::string_view KeyName(Key key);

}  // namespace engine
