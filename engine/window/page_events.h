#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/math/vector2.h"
#include "engine/window/finger_ids.h"

namespace engine {

// The most device pixels per CSS pixel the canvas's backing store is given: a phone's full density
// (three on most), no more than a screen can show.
inline constexpr double kMostPixelRatio = 3.0;

struct PixelSize {
    int width = 1;
    int height = 1;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The canvas's backing size for its CSS size: CSS pixels times the device pixel ratio (at most
// kMostPixelRatio) times `drawScale`, the share of that density it is drawn at (see DrawScale); at
// least 1 x 1.
PixelSize CanvasPixelSize(double cssWidth, double cssHeight, double devicePixelRatio, double drawScale = 1.0);

// A key by the browser's KeyboardEvent.key (what it types, as the keyboard's layout has it), else by
// its .code (the key's place): "a" or "KeyA", "7" or "Digit7", "ArrowUp", " " or "Space", "Escape".
std::optional<Key> KeyFromPage(std::string_view key, std::string_view code);

// A pointer, touch or key event as the page reports it, positions in CSS pixels from the canvas's top
// left.
struct PageEvent {
    enum class Kind { MouseDown, MouseMove, MouseUp, TouchStart, TouchMove, TouchEnd, KeyDown, KeyUp };

    Kind kind = Kind::MouseMove;
    int button = 0;             // MouseEvent.button: 0 main, 1 middle, 2 secondary
    std::int64_t touch = 0;     // Touch.identifier
    std::optional<Vector2> at;  // a mouse released outside the canvas has no place on it
    std::string key;            // KeyboardEvent.key
    std::string code;           // KeyboardEvent.code
    bool repeat = false;
};

// Turns page events into input events as the SDL window gives them: pixels of the backing store with
// the origin at the bottom left, mouse buttons as pointer buttons, touches as fingers with the smallest
// free ids from 0 (the first finger is the primary pointer), held keys not repeated.
class PageEventMapper {
public:
    void Map(const PageEvent& event, Vector2 cssSize, PixelSize pixels, std::vector<InputEvent>& out);

private:
    FingerIds fingers_;
};

}  // namespace engine
