/*
 * Folds a frame's events into the state that gameplay reads until the next frame. FollowScreen
 * goes first, so that kept positions are rescaled before new ones arrive. BeginFrame then clears
 * the one-frame flags, drops finished touches and passes each event to Apply, which changes keys
 * and buttons through Press and Release and looks touches up by finger. The Primary readers choose
 * between the first touch and pointer button 0.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {
namespace {

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

Input::~Input() {
    // Never leave components reading a dead input.
    if (current_ == this) {
        current_ = nullptr;
    }
}

void Input::Button::Press() {
    // A repeated down while held changes nothing, so key repeat cannot raise wentDown again.
    if (!held) {
        held = true;
        wentDown = true;
    }
}

void Input::Button::Release() {
    if (held) {
        held = false;
        wentUp = true;
    }
}

void Input::FollowScreen(Vector2 size) {
    // The first call, or one after a zero size, has no old size to divide by and only stores the
    // new one.
    if (screen_.x > 0 && screen_.y > 0 && size.x > 0 && size.y > 0 && size != screen_) {
        // From 800x600 to 1600x600 the scale is (2, 1), so a touch at (100, 50) moves to (200,
        // 50).
        const Vector2 scale{size.x / screen_.x, size.y / screen_.y};
        const auto moved = [scale](Vector2 at) { return Vector2{at.x * scale.x, at.y * scale.y}; };
        pointerPosition_ = moved(pointerPosition_);
        for (TrackedTouch& tracked : touches_) {
            tracked.touch.position = moved(tracked.touch.position);
        }
    }
    screen_ = size;
}

void Input::BeginFrame(std::span<const InputEvent> events) {
    for (Button& key : keys_) {
        key.wentDown = key.wentUp = false;
    }
    for (Button& button : buttons_) {
        button.wentDown = button.wentUp = false;
    }
    pointerDelta_ = {};
    // Must run before the loop below, which would turn an ended touch back into a stationary one.
    std::erase_if(touches_, [](const TrackedTouch& t) { return IsOver(t.touch.phase); });
    for (TrackedTouch& tracked : touches_) {
        tracked.touch.phase = TouchPhase::Stationary;
        tracked.touch.deltaPosition = {};
        tracked.beganThisFrame = false;
    }
    for (const InputEvent& event : events) {
        Apply(event);
    }
}

void Input::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    const bool validButton = event.button >= 0 && event.button < kPointerButtonCount;
    const bool validKey = event.key >= Key::A && event.key < Key::Count;
    // The pointer moves before the button changes, and it moves even when the button number is out
    // of range.
    if (event.position && (event.kind == Kind::PointerDown || event.kind == Kind::PointerMove ||
                           event.kind == Kind::PointerUp)) {
        MovePointer(*event.position);
    }
    switch (event.kind) {
        case Kind::PointerDown:
            if (validButton) {
                buttons_[event.button].Press();
            }
            break;
        case Kind::PointerUp:
            if (validButton) {
                buttons_[event.button].Release();
            }
            break;
        case Kind::PointerMove:
            break;
        case Kind::KeyDown:
            if (validKey) {
                keys_[static_cast<int>(event.key)].Press();
            }
            break;
        case Kind::KeyUp:
            if (validKey) {
                keys_[static_cast<int>(event.key)].Release();
            }
            break;
        case Kind::TouchDown:
            if (event.position) {
                const TrackedTouch fresh{{event.fingerId, *event.position, {}, TouchPhase::Began}};
                // A finger reported down again without an up restarts its touch.
                if (TrackedTouch* existing = FindTouch(event.fingerId)) {
                    *existing = fresh;
                } else {
                    // New touches go to the back, so the first one stays at the front, where the
                    // Primary readers look.
                    touches_.push_back(fresh);
                }
            }
            break;
        case Kind::TouchMove:
            if (TrackedTouch* tracked = FindTouch(event.fingerId); tracked && event.position) {
                Touch& touch = tracked->touch;
                // Adds up over a frame and needs the old position: moves from x 10 to 14 to 11
                // give 4, then 1.
                touch.deltaPosition += *event.position - touch.position;
                touch.position = *event.position;
                // A touch that began this frame stays Began even if it also moved.
                if (touch.phase == TouchPhase::Stationary) {
                    touch.phase = TouchPhase::Moved;
                }
            }
            break;
        case Kind::TouchUp:
            if (TrackedTouch* tracked = FindTouch(event.fingerId)) {
                tracked->touch.phase = TouchPhase::Ended;
            }
            break;
    }
}

void Input::MovePointer(Vector2 position) {
    if (pointerKnown_) {
        pointerDelta_ += position - pointerPosition_;
    }
    pointerPosition_ = position;
    pointerKnown_ = true;
}

Input::TrackedTouch* Input::FindTouch(int fingerId) {
    const auto found = std::find_if(touches_.begin(), touches_.end(), [fingerId](const TrackedTouch& t) {
        // Ended touches don't match, so a finger that lifts and lands again within one frame gets
        // a second entry.
        return t.touch.fingerId == fingerId && !IsOver(t.touch.phase);
    });
    return found == touches_.end() ? nullptr : &*found;
}

const Input::Button& Input::KeyState(Key key) const {
    // A shared button with all flags false, so that an out-of-range key still has something to
    // refer to.
    static const Button kNone;
    const int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCount ? keys_[index] : kNone;
}

const Input::Button& Input::ButtonState(int button) const {
    static const Button kNone;
    return button >= 0 && button < kPointerButtonCount ? buttons_[button] : kNone;
}

bool Input::PrimaryDown() const {
    return touches_.empty() ? buttons_[0].wentDown : touches_.front().beganThisFrame;
}

bool Input::PrimaryHeld() const {
    // When the first touch is dropped while a second finger is down, the second moves to the front
    // and this turns true without a new PrimaryDown.
    return touches_.empty() ? buttons_[0].held : !IsOver(touches_.front().touch.phase);
}

bool Input::PrimaryUp() const {
    return touches_.empty() ? buttons_[0].wentUp : IsOver(touches_.front().touch.phase);
}

Vector2 Input::PrimaryPosition() const {
    return touches_.empty() ? pointerPosition_ : touches_.front().touch.position;
}

}  // namespace engine
