#pragma once

#include <optional>

#include "engine/input/key.h"
#include "engine/math/vector2.h"

namespace engine {

// Pointer buttons 0..2: primary, secondary, middle.
inline constexpr int kPointerButtonCount = 3;

// One thing the player did, as a platform layer or a script reports it. Only the fields of its kind
// mean anything. Positions are in pixels, origin bottom-left.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp };

    Kind kind = Kind::PointerMove;
    int button = 0;    // pointer events
    Key key = Key::A;  // key events
    int fingerId = 0;  // touch events
    // Empty for events without one; a pointer up without a position keeps the last known one.
    std::optional<Vector2> position;

    static InputEvent PointerDown(int button, Vector2 position) {
        return {.kind = Kind::PointerDown, .button = button, .position = position};
    }
    static InputEvent PointerMove(Vector2 position) {
        return {.kind = Kind::PointerMove, .position = position};
    }
    static InputEvent PointerUp(int button, std::optional<Vector2> position = std::nullopt) {
        return {.kind = Kind::PointerUp, .button = button, .position = position};
    }
    static InputEvent KeyDown(Key key) {
        return {.kind = Kind::KeyDown, .key = key, .position = std::nullopt};
    }
    static InputEvent KeyUp(Key key) { return {.kind = Kind::KeyUp, .key = key, .position = std::nullopt}; }
    static InputEvent TouchDown(int fingerId, Vector2 position) {
        return {.kind = Kind::TouchDown, .fingerId = fingerId, .position = position};
    }
    static InputEvent TouchMove(int fingerId, Vector2 position) {
        return {.kind = Kind::TouchMove, .fingerId = fingerId, .position = position};
    }
    static InputEvent TouchUp(int fingerId) {
        return {.kind = Kind::TouchUp, .fingerId = fingerId, .position = std::nullopt};
    }

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace engine
