/*
 * Covers the path from a text script to the state that game code reads: a script line becomes
 * events tied to a frame, polling hands over the events of one frame, and BeginFrame folds them
 * into held state, press and release edges, touches and positions. Edges and deltas describe one
 * frame only, so the tests call BeginFrame once per simulated frame, with an empty list when
 * nothing happens. Parse errors are compared word for word, including the line they name. The last
 * test covers which Input is current.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"

namespace engine {
namespace {

using Events = std::vector<InputEvent>;

// Hands the source an empty list, so the result holds the events of this frame alone.
Events Poll(InputSource& source, int frame) {
    Events events;
    source.Poll(frame, events);
    return events;
}

// Returns a value, so it cannot use the fatal ASSERT macros, which need a void function. A parse
// error is recorded as a failure and an empty script comes back, letting the test run on. Moving
// the variant into std::get moves the script out instead of copying it.
ScriptedInput ParseOrFail(std::string_view text) {
    ScriptResult result = ScriptedInput::ParseScript(text);
    if (const auto* error = std::get_if<ScriptError>(&result)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<ScriptedInput>(std::move(result));
}

// A script that parses yields "(parsed)", so a case that should have been rejected shows up as a
// readable mismatch.
std::string ErrorOf(const ScriptResult& result) {
    const auto* error = std::get_if<ScriptError>(&result);
    return error ? error->message : "(parsed)";
}

TEST(KeyTest, NamesRoundTripAndIgnoreCase) {
    // Casting the index works because the key values run without gaps from 0 to kKeyCount - 1.
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("q"), Key::Q);
    EXPECT_EQ(KeyFromName("7"), Key::Digit7);
    EXPECT_EQ(KeyFromName("Left"), Key::LeftArrow);
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    // "10" fails although single digits are keys, and " A" fails because names are not trimmed.
    for (const char* bad : {"", "AB", "Enter", "10", " A"}) {
        EXPECT_EQ(KeyFromName(bad), std::nullopt) << bad;
    }
}

TEST(ScriptTest, EachCommandBecomesItsEvents) {
    struct Case {
        const char* line;
        int frame;
        Events events;
    };
    // The button is optional and defaults to 0, as in "4 up". In "2 down 1.5 -3 2" the last number
    // is the button, while for touches the id comes first, before the position.
    const Case cases[] = {
        {"1 down 10 20", 1, {InputEvent::PointerDown(0, {10, 20})}},
        {"2 down 1.5 -3 2", 2, {InputEvent::PointerDown(2, {1.5f, -3})}},
        {"3 move 4 5", 3, {InputEvent::PointerMove({4, 5})}},
        {"4 up", 4, {InputEvent::PointerUp(0)}},
        {"4 up 1", 4, {InputEvent::PointerUp(1)}},
        {"5 keydown space", 5, {InputEvent::KeyDown(Key::Space)}},
        {"6 keyup Up", 6, {InputEvent::KeyUp(Key::UpArrow)}},
        {"7 touch 3 8 9", 7, {InputEvent::TouchDown(3, {8, 9})}},
        {"8 touchmove 3 10 11", 8, {InputEvent::TouchMove(3, {10, 11})}},
        {"9 touchup 3", 9, {InputEvent::TouchUp(3)}},
        {"  10\tmove 1 2   # trailing comment", 10, {InputEvent::PointerMove({1, 2})}},
    };
    for (const Case& c : cases) {
        ScriptedInput script = ParseOrFail(c.line);
        EXPECT_EQ(Poll(script, c.frame), c.events) << c.line;
        // An event belongs to its own frame only and must not come back in the next one.
        EXPECT_TRUE(Poll(script, c.frame + 1).empty()) << c.line;
    }
}

TEST(ScriptTest, KeyCommandReleasesNextFrameAndFramesKeepFileOrder) {
    // The lines are out of frame order on purpose, and one ends in a carriage return. "2 key A"
    // presses in frame 2 and queues the release for frame 3. That release comes before the move of
    // frame 3, because the key line stands earlier in the text.
    ScriptedInput script = ParseOrFail(
        "# a comment\n"
        "\n"
        "2 key A\n"
        "3 move 1 1\r\n"
        "2 down 5 5\n");
    EXPECT_EQ(Poll(script, 2), (Events{InputEvent::KeyDown(Key::A), InputEvent::PointerDown(0, {5, 5})}));
    EXPECT_EQ(Poll(script, 3), (Events{InputEvent::KeyUp(Key::A), InputEvent::PointerMove({1, 1})}));
    // Frame 1 has no events of its own, and asking for it after later frames must not replay any.
    EXPECT_TRUE(Poll(script, 1).empty());
}

TEST(ScriptTest, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 jump", "line 1: unknown command 'jump'"},
        {"# header\n\n1 move 1", "line 3: 'move' takes x y"},
        {"1 move 1 2 3", "line 1: 'move' takes x y"},
        {"1 move 1 y", "line 1: position must be two numbers, got '1 y'"},
        {"1 move 1 nan", "line 1: position must be two numbers, got '1 nan'"},
        {"1 down 1", "line 1: 'down' takes x y [button]"},
        {"1 down 1 2 3", "line 1: button must be 0, 1 or 2, got '3'"},
        {"1 down 1 2 -1", "line 1: button must be 0, 1 or 2, got '-1'"},
        {"1 up 0 0", "line 1: 'up' takes [button]"},
        {"0 up", "line 1: frame must be a positive whole number, got '0'"},
        {"-2 up", "line 1: frame must be a positive whole number, got '-2'"},
        {"1.5 up", "line 1: frame must be a positive whole number, got '1.5'"},
        {"up", "line 1: frame must be a positive whole number, got 'up'"},
        {"4", "line 1: missing command after the frame"},
        {"1 key", "line 1: 'key' takes a key name"},
        {"1 keydown Enter", "line 1: unknown key 'Enter'"},
        {"1 keyup A B", "line 1: 'keyup' takes a key name"},
        {"2147483647 key A", "line 1: no frame after this one to release the key in"},
        {"1 touch 0 1", "line 1: 'touch' takes id x y"},
        {"1 touchmove x 1 2", "line 1: touch id must be a whole number >= 0, got 'x'"},
        {"1 touchup -1", "line 1: touch id must be a whole number >= 0, got '-1'"},
        {"1 up\n2 up\n3 wave", "line 3: unknown command 'wave'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(ScriptedInput::ParseScript(c.text)), c.error) << c.text;
    }
}

TEST(ScriptTest, LoadsFilesAndNamesTheFileInErrors) {
    // The process id in the folder name keeps test runs that happen at the same time from
    // overwriting or deleting each other's files.
    const std::filesystem::path dir = std::filesystem::path(ROOM_RUNNER_TEST_SCRATCH) /
                                      ("input_test_scripts." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary that is destroyed at the end of its statement, so the text is
    // flushed and the file closed before the path is returned and loaded.
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    };

    ScriptResult good = ScriptedInput::LoadScript(write("good.txt", "3 touch 1 2 3\n"));
    ASSERT_TRUE(std::holds_alternative<ScriptedInput>(good)) << ErrorOf(good);
    EXPECT_EQ(Poll(std::get<ScriptedInput>(good), 3), Events{InputEvent::TouchDown(1, {2, 3})});

    const auto bad = write("bad.txt", "1 up\n1 fly\n");
    // The file name goes in front of the message that parsing alone would give, and the first
    // line, which is valid, does not hide the error in the second.
    EXPECT_EQ(ErrorOf(ScriptedInput::LoadScript(bad)), bad.string() + ": line 2: unknown command 'fly'");

    const auto missing = dir / "missing.txt";
    EXPECT_EQ(ErrorOf(ScriptedInput::LoadScript(missing)),
              "cannot read input script '" + missing.string() + "'");
    // A folder exists but holds no script text, so it has to give the same error as a missing file
    // and not pass as an empty script.
    EXPECT_EQ(ErrorOf(ScriptedInput::LoadScript(dir)), "cannot read input script '" + dir.string() + "'");
    std::filesystem::remove_all(dir);
}

TEST(InputTest, PointerButtonGoesDownIsHeldAndGoesUp) {
    Input input;
    input.BeginFrame(Events{InputEvent::PointerDown(0, {10, 20})});
    EXPECT_TRUE(input.GetPointerButtonDown(0));
    EXPECT_TRUE(input.GetPointerButton(0));
    EXPECT_FALSE(input.GetPointerButtonUp(0));
    EXPECT_FALSE(input.GetPointerButton(1));
    EXPECT_EQ(input.PointerPosition(), (Vector2{10, 20}));
    EXPECT_EQ(input.PointerDelta(), (Vector2{}));  // the first position places the pointer

    // Two moves in one frame add up: the delta runs from the last frame's (10, 20) to the final
    // (15, 21), which is (5, 1), not just the step from the move before.
    input.BeginFrame(Events{InputEvent::PointerMove({13, 24}), InputEvent::PointerMove({15, 21})});
    EXPECT_FALSE(input.GetPointerButtonDown(0));
    EXPECT_TRUE(input.GetPointerButton(0));
    EXPECT_EQ(input.PointerPosition(), (Vector2{15, 21}));
    EXPECT_EQ(input.PointerDelta(), (Vector2{5, 1}));

    // This release carries no position, so the pointer stays where it was and its delta falls back
    // to zero.
    input.BeginFrame(Events{InputEvent::PointerUp(0)});
    EXPECT_FALSE(input.GetPointerButton(0));
    EXPECT_TRUE(input.GetPointerButtonUp(0));
    EXPECT_EQ(input.PointerPosition(), (Vector2{15, 21}));
    EXPECT_EQ(input.PointerDelta(), (Vector2{}));

    // A frame without events still has to be begun, since that is what clears the release edge.
    input.BeginFrame({});
    EXPECT_FALSE(input.GetPointerButtonUp(0));
}

TEST(InputTest, PressAndReleaseInOneFrameShowBothEdgesButNotHeld) {
    Input input;
    // Both edges must survive a press and release that arrive together, or a quick tap between two
    // frames would be lost. The release here has a position and moves the pointer to (2, 2).
    input.BeginFrame(Events{InputEvent::PointerDown(1, {1, 1}), InputEvent::PointerUp(1, Vector2{2, 2}),
                            InputEvent::KeyDown(Key::Z), InputEvent::KeyUp(Key::Z)});
    EXPECT_TRUE(input.GetPointerButtonDown(1));
    EXPECT_TRUE(input.GetPointerButtonUp(1));
    EXPECT_FALSE(input.GetPointerButton(1));
    EXPECT_EQ(input.PointerPosition(), (Vector2{2, 2}));
    EXPECT_TRUE(input.GetKeyDown(Key::Z));
    EXPECT_TRUE(input.GetKeyUp(Key::Z));
    EXPECT_FALSE(input.GetKey(Key::Z));
}

TEST(InputTest, KeysStayHeldUntilReleasedAndRepeatsAreNotNewPresses) {
    Input input;
    input.BeginFrame(Events{InputEvent::KeyDown(Key::Space)});
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    for (int frame = 0; frame < 3; ++frame) {
        // The second pass sends another KeyDown for a key that is already held, as keyboard
        // auto-repeat does. It must neither raise a new press nor end the hold.
        input.BeginFrame(frame == 1 ? Events{InputEvent::KeyDown(Key::Space)} : Events{});
        EXPECT_TRUE(input.GetKey(Key::Space));
        EXPECT_FALSE(input.GetKeyDown(Key::Space));
    }
    EXPECT_FALSE(input.GetKey(Key::Escape));
    input.BeginFrame(Events{InputEvent::KeyUp(Key::Space), InputEvent::KeyUp(Key::Escape)});
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));  // was never down
}

TEST(InputTest, ScriptedKeyTapLastsOneFrame) {
    // The tap is pressed in frame 2 and released in frame 3. In frame 3 the key therefore counts
    // as released and no longer as held.
    ScriptedInput script = ParseOrFail("2 key Right\n");
    Input input;
    std::vector<bool> held, down, up;
    for (int frame = 1; frame <= 4; ++frame) {
        input.BeginFrame(Poll(script, frame));
        held.push_back(input.GetKey(Key::RightArrow));
        down.push_back(input.GetKeyDown(Key::RightArrow));
        up.push_back(input.GetKeyUp(Key::RightArrow));
    }
    EXPECT_EQ(held, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(down, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(up, (std::vector<bool>{false, false, true, false}));
}

TEST(InputTest, TouchPhasesAdvanceAndEndedTouchesLeave) {
    Input input;
    input.BeginFrame(Events{InputEvent::TouchDown(7, {5, 5}), InputEvent::TouchMove(7, {6, 5})});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);  // moving in its first frame is still a start
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{6, 5}));

    input.BeginFrame({});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{}));

    // The delta is measured from (6, 5), where the last frame left the finger, to (9, 1), giving
    // (3, -4).
    input.BeginFrame(Events{InputEvent::TouchMove(7, {9, 1}), InputEvent::TouchMove(99, {0, 0})});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{3, -4}));
    EXPECT_EQ(input.TouchCount(), 1);  // a move for an unknown finger adds nothing

    // A lifted finger stays listed for one frame as Ended, so readers get to see the release. The
    // next BeginFrame removes it.
    input.BeginFrame(Events{InputEvent::TouchUp(7)});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    input.BeginFrame({});
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, PrimaryPointerFollowsTheFirstTouchElseButtonZero) {
    Input input;
    input.BeginFrame(Events{InputEvent::PointerDown(0, {100, 100})});
    EXPECT_TRUE(input.PrimaryDown());
    EXPECT_TRUE(input.PrimaryHeld());
    EXPECT_EQ(input.PrimaryPosition(), (Vector2{100, 100}));

    // Touch 1 leads because it came first, and its start counts as the primary press even though
    // button 0 goes up in the same frame.
    input.BeginFrame(Events{InputEvent::PointerUp(0), InputEvent::TouchDown(1, {10, 10}),
                            InputEvent::TouchDown(2, {20, 20})});
    EXPECT_TRUE(input.PrimaryDown());
    EXPECT_TRUE(input.PrimaryHeld());
    EXPECT_FALSE(input.PrimaryUp());  // the pointer went up, but a touch now leads
    EXPECT_EQ(input.PrimaryPosition(), (Vector2{10, 10}));

    // Touch 1 still leads during the frame in which it ends, so the primary reads as released
    // although finger 2 is down.
    input.BeginFrame(Events{InputEvent::TouchUp(1)});
    EXPECT_FALSE(input.PrimaryDown());
    EXPECT_FALSE(input.PrimaryHeld());
    EXPECT_TRUE(input.PrimaryUp());

    input.BeginFrame({});
    EXPECT_TRUE(input.PrimaryHeld());  // the second finger takes over, without a new press
    EXPECT_FALSE(input.PrimaryDown());
    EXPECT_EQ(input.PrimaryPosition(), (Vector2{20, 20}));

    // A tap within one frame still shows a press and a release.
    input.BeginFrame(
        Events{InputEvent::TouchUp(2), InputEvent::TouchDown(3, {30, 30}), InputEvent::TouchUp(3)});
    // Touches 2 and 3 both ended in the frame before and are dropped now, which makes touch 4 the
    // leading one.
    input.BeginFrame(Events{InputEvent::TouchDown(4, {40, 40}), InputEvent::TouchUp(4)});
    EXPECT_TRUE(input.PrimaryDown());
    EXPECT_TRUE(input.PrimaryUp());
    EXPECT_FALSE(input.PrimaryHeld());
    EXPECT_EQ(input.PrimaryPosition(), (Vector2{40, 40}));
}

// A held finger and the pointer stay on the same place of a screen that changes size under them, and
// that is not a movement; the first size told only sets where positions are counted from.
TEST(InputTest, HeldPositionsFollowAScreenThatChangesSize) {
    Input input;
    input.FollowScreen({1170, 2532});
    // These are pixels of a 1170 by 2532 screen. Halving the screen below halves them too: the
    // touch at (900, 1200) goes to (450, 600) and the pointer at (300, 600) to (150, 300).
    input.BeginFrame(Events{InputEvent::PointerMove({300, 600}), InputEvent::TouchDown(0, {900, 1200})});
    input.BeginFrame({});

    input.FollowScreen({585, 1266});
    input.BeginFrame({});
    EXPECT_EQ(input.PrimaryPosition(), (Vector2{450, 600}));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{}));
    EXPECT_EQ(input.PointerPosition(), (Vector2{150, 300}));
    EXPECT_EQ(input.PointerDelta(), (Vector2{}));

    // The next move is counted in the new screen's pixels.
    input.FollowScreen({585, 1266});
    // Telling the same size again rescales nothing, so the finger goes from (450, 600) to (460,
    // 600), a delta of (10, 0).
    input.BeginFrame(Events{InputEvent::TouchMove(0, {460, 600})});
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{10, 0}));

    Input fresh;
    fresh.BeginFrame(Events{InputEvent::PointerMove({300, 600})});
    // No size was known when the pointer was placed, so there is no ratio to scale by and the
    // position stays.
    fresh.FollowScreen({585, 1266});
    fresh.BeginFrame({});
    EXPECT_EQ(fresh.PointerPosition(), (Vector2{300, 600}));
}

TEST(InputTest, ScopeInstallsAndRestoresTheCurrentInput) {
    // Compared with whatever was current on entry instead of null, so the test does not depend on
    // the state it starts from.
    Input* const before = Input::Current();
    Input outer;
    Input inner;
    {
        const Input::Scope outerScope(outer);
        {
            const Input::Scope innerScope(inner);
            EXPECT_EQ(Input::Current(), &inner);
        }
        EXPECT_EQ(Input::Current(), &outer);
    }
    EXPECT_EQ(Input::Current(), before);
}

}  // namespace
}  // namespace engine
