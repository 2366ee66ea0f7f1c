/*
 * Checks how page input and canvas sizes turn into the engine's own values. Small builders make
 * page events, MapAll sends a list of them through one mapper in order, and the tests compare the
 * whole resulting list, so a dropped or extra event fails as well as a wrong one. The size and key
 * functions are called directly with tables of cases. The mouse and touch tests share one canvas,
 * whose page coordinates grow downwards while the engine's grow upwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/window/page_events.h"

namespace window_test {
namespace {

using engine::InputEvent;
using engine::Key;
using engine::PageEvent;
using engine::PixelSize;
using engine::Vector2;
using ::testing::ElementsAre;

// A phone's canvas: 390 x 844 CSS pixels drawn at 591 x 1280.
const Vector2 kCss{390, 844};
// The axes scale by slightly different factors, 591 / 390 = 1.5154 and 1280 / 844 = 1.5166. A
// mapper using one factor for both would be caught: 195 across must give 295.5, not about 295.7.
const PixelSize kPixels{591, 1280};

PageEvent Mouse(PageEvent::Kind kind, int button, std::optional<Vector2> at) {
    PageEvent event;
    event.kind = kind;
    event.button = button;
    event.at = at;
    return event;
}

PageEvent Touch(PageEvent::Kind kind, std::int64_t touch, Vector2 at) {
    PageEvent event;
    event.kind = kind;
    event.touch = touch;
    event.at = at;
    return event;
}

PageEvent KeyEvent(PageEvent::Kind kind, std::string key, std::string code, bool repeat = false) {
    PageEvent event;
    event.kind = kind;
    event.key = std::move(key);
    event.code = std::move(code);
    event.repeat = repeat;
    return event;
}

std::vector<InputEvent> MapAll(std::initializer_list<PageEvent> events) {
    // One mapper serves the whole list because finger ids last from one event to the next; a fresh
    // mapper for each event would forget which touches are down.
    engine::PageEventMapper mapper;
    std::vector<InputEvent> out;
    for (const PageEvent& event : events) {
        mapper.Map(event, kCss, kPixels, out);
    }
    return out;
}

TEST(PageEvents, CanvasPixelsAreTheCssSizeAtTheDevicesDensityAndTheDrawScale) {
    struct Case {
        double width, height, ratio, scale;
        PixelSize pixels;
    };
    // The third case works out as 390 * 3 * 0.5 = 585 by 844 * 3 * 0.5 = 1266. A ratio or scale of
    // 0 counts as 1, and a side of 0 still gives one pixel.
    const Case cases[] = {
        {390, 844, 3, 1, {1170, 2532}},    // a phone at its full density
        {844, 390, 3, 1, {2532, 1170}},    // the same phone turned
        {390, 844, 3, 0.5, {585, 1266}},   // drawn at half the density while frames run long
        {100, 200, 4, 1, {300, 600}},      // a denser screen: at most three pixels per CSS pixel
        {1920, 1080, 1, 1, {1920, 1080}},  // a desktop window
        {300, 500, 0, 1, {300, 500}},      // no ratio reported: 1
        {300, 500, 2, 0, {600, 1000}},     // no usable scale: the full density
        {0, 0, 2, 1, {1, 1}},              // a canvas not laid out yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::CanvasPixelSize(c.width, c.height, c.ratio, c.scale), c.pixels)
            << c.width << "x" << c.height << " at " << c.ratio << " scaled " << c.scale;
    }
}

TEST(PageEvents, MouseBecomesPointerEventsInCanvasPixelsFromTheBottomLeft) {
    using Kind = PageEvent::Kind;
    // The mouse's y is 1279 minus the scaled page y: 422 / 844 * 1280 = 640 gives 639. A release
    // without a position still comes through, page button 2 becomes engine button 1, and button 3
    // yields nothing, so five events give four.
    EXPECT_THAT(
        MapAll({Mouse(Kind::MouseDown, 0, Vector2{0, 0}), Mouse(Kind::MouseMove, 0, Vector2{195, 422}),
                Mouse(Kind::MouseUp, 0, std::nullopt), Mouse(Kind::MouseDown, 2, Vector2{390, 422}),
                Mouse(Kind::MouseDown, 3, Vector2{1, 1})}),
        ElementsAre(InputEvent::PointerDown(0, {0, 1279}), InputEvent::PointerMove({295.5f, 639}),
                    InputEvent::PointerUp(0), InputEvent::PointerDown(1, {591, 639})));
}

TEST(PageEvents, TouchesBecomeFingersWithSmallIdsReusedOnceFree) {
    using Kind = PageEvent::Kind;
    // Unlike the mouse, a touch is measured from the full height: 211 scales to 320 and gives 1280
    // - 320 = 960. Touch 17 takes id 0 and touch 3 takes id 1; when 17 ends, 0 is free again and
    // touch 99 gets it.
    EXPECT_THAT(MapAll({Touch(Kind::TouchStart, 17, {195, 211}), Touch(Kind::TouchStart, 3, {0, 844}),
                        Touch(Kind::TouchMove, 17, {390, 0}), Touch(Kind::TouchEnd, 17, {390, 0}),
                        Touch(Kind::TouchStart, 99, {0, 0})}),
                ElementsAre(InputEvent::TouchDown(0, {295.5f, 960}), InputEvent::TouchDown(1, {0, 0}),
                            InputEvent::TouchMove(0, {591, 1280}), InputEvent::TouchUp(0),
                            InputEvent::TouchDown(0, {0, 1280})));
}

TEST(PageEvents, KeysMapByWhatTheyTypeElseByTheirPlaceAndRepeatsAreDropped) {
    using Kind = PageEvent::Kind;
    // Four events give two: the repeated press is dropped, and F5 yields nothing because no engine
    // key matches it.
    EXPECT_THAT(MapAll({KeyEvent(Kind::KeyDown, "c", "KeyC"), KeyEvent(Kind::KeyDown, "c", "KeyC", true),
                        KeyEvent(Kind::KeyUp, "c", "KeyC"), KeyEvent(Kind::KeyDown, "F5", "F5")}),
                ElementsAre(InputEvent::KeyDown(Key::C), InputEvent::KeyUp(Key::C)));
    struct Case {
        std::string_view key, code;
        std::optional<Key> mapped;
    };
    const Case cases[] = {
        {"a", "KeyQ", Key::A},         // a French keyboard: what is typed counts
        {"N", "KeyN", Key::N},         // with Shift
        {"!", "Digit1", Key::Digit1},  // Shift+1 types "!": the key's place
        {"9", "Numpad9", Key::Digit9},
        {"ArrowUp", "ArrowUp", Key::UpArrow},
        {"ArrowDown", "ArrowDown", Key::DownArrow},
        {" ", "Space", Key::Space},
        {"Escape", "Escape", Key::Escape},
        {"Enter", "Enter", std::nullopt},
        {"é", "Digit2", Key::Digit2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::KeyFromPage(c.key, c.code), c.mapped) << c.key << " " << c.code;
    }
}

}  // namespace
}  // namespace window_test
