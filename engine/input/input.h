#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/common/current_scope.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

namespace engine {

// What the player is doing this frame, built from the frame's events. "Down" and "Up" readers are true
// only in the frame the change happened; a press and release within one frame shows both, and not held.
// Positions are in pixels with the origin bottom-left.
class Input {
public:
    Input() = default;
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The screen's size in pixels, told each frame before its events. Positions kept from earlier frames
    // (the pointer, held touches) are in the pixels of the screen as it was: when it changed size, they
    // are moved to the same place on the new one. That is no movement, so no delta and no phase change.
    void FollowScreen(Vector2 size);

    // Ends the previous frame (clears this-frame flags, settles touches) and applies `events` in order.
    void BeginFrame(std::span<const InputEvent> events);

    bool GetKey(Key key) const { return KeyState(key).held; }
    bool GetKeyDown(Key key) const { return KeyState(key).wentDown; }
    bool GetKeyUp(Key key) const { return KeyState(key).wentUp; }

    // Buttons outside 0..kPointerButtonCount-1 read false.
    bool GetPointerButton(int button) const { return ButtonState(button).held; }
    bool GetPointerButtonDown(int button) const { return ButtonState(button).wentDown; }
    bool GetPointerButtonUp(int button) const { return ButtonState(button).wentUp; }
    // Last known pointer position, and how far it moved this frame.
    Vector2 PointerPosition() const { return pointerPosition_; }
    Vector2 PointerDelta() const { return pointerDelta_; }

    // Touches in the order they began. A touch that ended stays visible for the frame it ended in.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(index).touch; }

    // What gameplay steers with: the first touch when there are touches, else pointer button 0.
    bool PrimaryDown() const;
    bool PrimaryHeld() const;
    bool PrimaryUp() const;
    Vector2 PrimaryPosition() const;

    // The input components read; null when none is installed.
    static Input* Current() { return current_; }
    static void SetCurrent(Input* input) { current_ = input; }

    // Installs an input as current for its lifetime, then puts back the one before.
    using Scope = CurrentScope<Input>;

private:
    struct Button {
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;

        void Press();
        void Release();
    };
    struct TrackedTouch {
        Touch touch;
        bool beganThisFrame = true;  // kept apart from the phase, which an end in the same frame overwrites
    };

    const Button& KeyState(Key key) const;
    const Button& ButtonState(int button) const;
    void Apply(const InputEvent& event);
    void MovePointer(Vector2 position);
    TrackedTouch* FindTouch(int fingerId);

    static inline Input* current_ = nullptr;

    std::array<Button, kKeyCount> keys_{};
    std::array<Button, kPointerButtonCount> buttons_{};
    Vector2 pointerPosition_;
    Vector2 pointerDelta_;
    bool pointerKnown_ = false;  // the first position reported is a placement, not a movement
    Vector2 screen_;             // the size FollowScreen was last told; (0, 0) before that
    std::vector<TrackedTouch> touches_;
};

}  // namespace engine
