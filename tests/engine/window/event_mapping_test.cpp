/*
 * Feeds hand-made SDL events to an EventMapper and compares the engine input events that come out.
 * The helpers fill in the fields a kind of event needs, and MapAll runs a list through one mapper.
 * SDL measures y from the top while the engine counts from the bottom, so the expected positions
 * are flipped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/window/event_mapping.h"

namespace window_test {
namespace {

using engine::InputEvent;
using engine::Vector2;
using ::testing::ElementsAre;

const Vector2 kWindow{540, 960};

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// One mapper serves the whole list because it remembers which fingers are down; a new call starts
// with none. Ignored events add nothing to the result.
std::vector<InputEvent> MapAll(std::initializer_list<SDL_Event> events, Vector2 drawable = kWindow) {
    engine::EventMapper mapper;
    std::vector<InputEvent> out;
    for (const SDL_Event& event : events) {
        mapper.Map(event, kWindow, drawable, out);
    }
    return out;
}

// Pixel rows run from 0 to 959, so y becomes 959 - y: the top row 0 maps to 959 and row 959 to 0.
// The left button is pointer 0, the right one pointer 1, and the extra button is dropped.
TEST(EventMapping, MouseButtonsBecomePointerEventsFromTheBottomLeft) {
    EXPECT_THAT(
        MapAll({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0),
                MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 539, 959),
                MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5)}),
        ElementsAre(InputEvent::PointerDown(0, {10, 959}), InputEvent::PointerUp(1, Vector2{539, 0})));
}

// The drawable is twice the window, so x = 100 becomes 200. The flip uses the scaled height, 1920
// - 1 - 0 = 1919; flipping first and scaling after would give 1918.
TEST(EventMapping, DenseScreensScaleWindowUnitsToPixels) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 0;
    EXPECT_THAT(MapAll({motion}, {1080, 1920}), ElementsAre(InputEvent::PointerMove({200, 1919})));
}

// SDL can report a touch as a mouse event as well, marked by this id; passing both on would count
// one press twice.
TEST(EventMapping, MouseEventsMadeFromTouchesAreLeftToTheTouches) {
    EXPECT_TRUE(MapAll({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)}).empty());
}

// Finger positions are fractions of the window, so (0.5, 0.25) becomes (270, 960 * 0.75) = (270,
// 720), without the one-pixel offset of the mouse. Finger 9001 holds id 0 until it lifts, and then
// finger 7 takes that id over while 42 keeps 1.
TEST(EventMapping, FingersGetSmallIdsThatAreReusedOnceFree) {
    EXPECT_THAT(MapAll({Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 42, 0, 1),
                        Finger(SDL_FINGERMOTION, 9001, 1, 0), Finger(SDL_FINGERUP, 9001, 1, 0),
                        Finger(SDL_FINGERDOWN, 7, 0, 0)}),
                ElementsAre(InputEvent::TouchDown(0, {270, 720}), InputEvent::TouchDown(1, {0, 0}),
                            InputEvent::TouchMove(0, {540, 960}), InputEvent::TouchUp(0),
                            InputEvent::TouchDown(0, {0, 960})));
}

// F1 has no engine key here and yields no event, just like the repeated press of P.
TEST(EventMapping, KeysMapByNameAndRepeatsAreDropped) {
    EXPECT_THAT(MapAll({KeyEvent(SDL_KEYDOWN, SDLK_p), KeyEvent(SDL_KEYDOWN, SDLK_p, 1),
                        KeyEvent(SDL_KEYUP, SDLK_p), KeyEvent(SDL_KEYDOWN, SDLK_F1)}),
                ElementsAre(InputEvent::KeyDown(engine::Key::P), InputEvent::KeyUp(engine::Key::P)));
    struct Case {
        SDL_Keycode code;
        engine::Key key;
    };
    for (const Case& c : {Case{SDLK_a, engine::Key::A}, Case{SDLK_z, engine::Key::Z},
                          Case{SDLK_0, engine::Key::Digit0}, Case{SDLK_9, engine::Key::Digit9},
                          Case{SDLK_UP, engine::Key::UpArrow}, Case{SDLK_DOWN, engine::Key::DownArrow},
                          Case{SDLK_SPACE, engine::Key::Space}, Case{SDLK_ESCAPE, engine::Key::Escape}}) {
        EXPECT_EQ(engine::KeyFromSdl(c.code), c.key) << c.code;
    }
}

}  // namespace
}  // namespace window_test
