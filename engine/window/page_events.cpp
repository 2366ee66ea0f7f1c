/*
 * Translates what the page reports about mouse, touch and keys into the engine's input events, and
 * works out how many pixels the canvas gets. Map switches on the kind of event, converts its
 * position from CSS pixels to backing-store pixels with the vertical axis flipped, and appends at
 * most one input event. The sizes passed in must describe the canvas as it is now, since the scale
 * is computed from them on each call. Only the finger ids persist between calls, from a touch's
 * first use to its end.
 */
#include "engine/window/page_events.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The page numbers the middle button 1 and the secondary 2; here the two swap, so secondary
// becomes 1 and middle 2. Further buttons give nothing and Map drops them.
std::optional<int> ButtonFromPage(int button) {
    switch (button) {
        case 0:
            return 0;
        case 2:
            return 1;
        case 1:
            return 2;
        default:
            return std::nullopt;
    }
}

// Backing pixels per CSS pixel, for each axis on its own. A side without a CSS size scales by 1,
// which avoids dividing by zero.
Vector2 Scale(Vector2 cssSize, PixelSize pixels) {
    return {cssSize.x > 0 ? static_cast<float>(pixels.width) / cssSize.x : 1.0f,
            cssSize.y > 0 ? static_cast<float>(pixels.height) / cssSize.y : 1.0f};
}

// As SDL places the mouse: whole pixels counted from the top, turned to count from the bottom.
Vector2 MousePixel(Vector2 at, Vector2 cssSize, PixelSize pixels) {
    const Vector2 scale = Scale(cssSize, pixels);
    // The extra 1 makes the top row the last pixel index: with 200 pixels over 100 CSS pixels, y 0
    // gives 199 and y 50 gives 99. TouchPixel leaves it out, so a touch at y 0 gives 200.
    return {at.x * scale.x, static_cast<float>(pixels.height) - 1.0f - at.y * scale.y};
}

// As SDL places a touch: a fraction of the surface.
Vector2 TouchPixel(Vector2 at, Vector2 cssSize, PixelSize pixels) {
    const Vector2 scale = Scale(cssSize, pixels);
    return {at.x * scale.x, static_cast<float>(pixels.height) - at.y * scale.y};
}

std::optional<Key> KeyByName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') {
            return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
        }
        // Both cases give the same key, so pressing or letting go of Shift while a letter is held
        // does not change which key is released.
        if (c >= 'A' && c <= 'Z') {
            return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        }
        if (c >= '0' && c <= '9') {
            return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
        }
        if (c == ' ') {
            return Key::Space;
        }
        return std::nullopt;
    }
    struct Named {
        std::string_view name;
        Key key;
    };
    static constexpr Named kNamed[] = {{"ArrowUp", Key::UpArrow},     {"ArrowDown", Key::DownArrow},
                                       {"ArrowLeft", Key::LeftArrow}, {"ArrowRight", Key::RightArrow},
                                       {"Space", Key::Space},         {"Escape", Key::Escape}};
    for (const Named& named : kNamed) {
        if (named.name == name) {
            return named.key;
        }
    }
    return std::nullopt;
}

}  // namespace

PixelSize CanvasPixelSize(double cssWidth, double cssHeight, double devicePixelRatio, double drawScale) {
    // Only a canvas with neither side above zero takes this exit to 1 x 1; if just one side is
    // zero, the clamp below raises it to 1.
    if (!(std::max(cssWidth, cssHeight) > 0)) {
        return {};
    }
    const double density = std::min(devicePixelRatio > 0 ? devicePixelRatio : 1.0, kMostPixelRatio);
    const double ratio = density * (drawScale > 0 && drawScale <= 1 ? drawScale : 1.0);
    // No side past what a WebGL canvas takes.
    const auto side = [ratio](double css) {
        // For example, 360 CSS pixels at a device ratio of 3 and a draw scale of 0.75 give 360 *
        // 2.25 = 810.
        return static_cast<int>(std::clamp(std::round(css * ratio), 1.0, 16384.0));
    };
    return {side(cssWidth), side(cssHeight)};
}

std::optional<Key> KeyFromPage(std::string_view key, std::string_view code) {
    // The typed character wins, so letters follow the keyboard's layout. When it names no known
    // key, as with "!" from Shift and "Digit1", the key's place decides and gives Digit1.
    if (const std::optional<Key> typed = KeyByName(key)) {
        return typed;
    }
    if (code.size() == 4 && code.starts_with("Key")) {
        return KeyByName(code.substr(3));
    }
    if (code.size() == 6 && code.starts_with("Digit")) {
        return KeyByName(code.substr(5));
    }
    return KeyByName(code);
}

void PageEventMapper::Map(const PageEvent& event, Vector2 cssSize, PixelSize pixels,
                          std::vector<InputEvent>& out) {
    using Kind = PageEvent::Kind;
    switch (event.kind) {
        case Kind::MouseDown:
        case Kind::MouseUp: {
            const std::optional<int> button = ButtonFromPage(event.button);
            if (!button) {
                return;
            }
            if (event.kind == Kind::MouseUp) {
                // A release is passed on even without a position, so a button let go outside the
                // canvas does not stay held; a press without one is dropped.
                out.push_back(InputEvent::PointerUp(
                    *button,
                    event.at ? std::optional(MousePixel(*event.at, cssSize, pixels)) : std::nullopt));
            } else if (event.at) {
                out.push_back(InputEvent::PointerDown(*button, MousePixel(*event.at, cssSize, pixels)));
            }
            return;
        }
        case Kind::MouseMove:
            if (event.at) {
                out.push_back(InputEvent::PointerMove(MousePixel(*event.at, cssSize, pixels)));
            }
            return;
        case Kind::TouchStart:
        case Kind::TouchMove: {
            if (!event.at) {
                return;
            }
            const int finger = fingers_.For(event.touch);
            const Vector2 at = TouchPixel(*event.at, cssSize, pixels);
            out.push_back(event.kind == Kind::TouchStart ? InputEvent::TouchDown(finger, at)
                                                         : InputEvent::TouchMove(finger, at));
            return;
        }
        case Kind::TouchEnd:
            // The id must be looked up before it is released, or the lookup would hand out a new
            // one and keep it taken.
            out.push_back(InputEvent::TouchUp(fingers_.For(event.touch)));
            fingers_.Release(event.touch);
            return;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const std::optional<Key> key = KeyFromPage(event.key, event.code);
            if (!key || event.repeat) {
                return;
            }
            out.push_back(event.kind == Kind::KeyDown ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
            return;
        }
    }
}

}  // namespace engine
