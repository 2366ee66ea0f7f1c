/*
 * Checks how recorded or hand-written input becomes events: text is parsed into a script that is
 * polled frame by frame, or into a message that says what is wrong. The parser returns a variant,
 * so a test first asks which of the two it holds. The tests cover delivery in the right frame, a
 * recording read back unchanged, a recording cut off part way, the wording of refusals, and files
 * turned away by kind or size before their content matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/room-runner/input_file.h"
#include "apps/room-runner/recorder.h"
#include "tests/apps/file_text.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::InputEvent;
using room_runner::ParseInputEvents;

TEST(InputFile, EventsLandInTheirFramesInOrder) {
    auto parsed = ParseInputEvents(R"([
        {"frame": 2, "type": "down", "x": 10, "y": 20},
        {"frame": 2, "type": "move", "x": 15.5, "y": 20},
        {"frame": 3, "type": "up"},
        {"frame": 3, "type": "key", "key": "C"}])",
                                   "in.json");
    auto* read = std::get_if<room_runner::InputScript>(&parsed);
    ASSERT_NE(read, nullptr) << std::get<std::string>(parsed);
    // The script sits behind a pointer inside the result, so the parsed variant must stay alive
    // for as long as it is polled.
    auto* script = &read->events;
    std::vector<InputEvent> events;
    (*script)->Poll(1, events);
    // Frame 1 has no events; those of frame 2 must not arrive early.
    EXPECT_TRUE(events.empty());
    (*script)->Poll(2, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(events[0].position, engine::Vector2(10, 20));
    EXPECT_EQ(events[1].kind, InputEvent::Kind::PointerMove);
    // The vector was emptied just before, so the count below is that of frame 3 alone.
    events.clear();
    (*script)->Poll(3, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerUp);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::KeyDown);
    events.clear();
    (*script)->Poll(4, events);
    // The file ends at frame 3, yet frame 4 has an event: "key" stands for a whole press, down in
    // its own frame and up in the next.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::KeyUp);
}

// Every kind of event a session can see, recorded and read back, arrives again in its own frame.
TEST(InputFile, ARecordingReadsBackAsTheSameEventsInTheSameFrames) {
    // Chosen for what could get lost on the way: 533.52 and one third have no exact binary form,
    // releases come with and without a position, buttons and fingers differ from 0, and several
    // frames hold more than one event.
    const std::vector<std::pair<int, InputEvent>> session = {
        {1, InputEvent::PointerDown(0, {540, 576})},
        {2, InputEvent::PointerMove({533.52f, 576.125f})},
        {2, InputEvent::KeyDown(engine::Key::C)},
        {5, InputEvent::KeyUp(engine::Key::C)},
        {5, InputEvent::PointerUp(0, engine::Vector2(1.0f / 3.0f, 2))},
        {6, InputEvent::PointerUp(0)},
        {7, InputEvent::PointerDown(2, {10, 20})},
        {7, InputEvent::PointerUp(2, engine::Vector2(10, 20))},
        {8, InputEvent::TouchDown(3, {100.25f, 200})},
        {9, InputEvent::TouchMove(3, {101, 202.5f})},
        {9, InputEvent::KeyDown(engine::Key::UpArrow)},
        {9, InputEvent::KeyUp(engine::Key::UpArrow)},
        {10, InputEvent::TouchUp(3)},
    };
    room_runner::InputRecording recording;
    for (const auto& [frame, event] : session) {
        recording.Add(frame, event);
    }
    // Goes through text and not just the JSON object, so the printed digits must bring back the
    // same floats.
    auto parsed = ParseInputEvents(recording.ToJson().dump(), "recording.json");
    auto* read = std::get_if<room_runner::InputScript>(&parsed);
    ASSERT_NE(read, nullptr) << std::get<std::string>(parsed);
    auto* script = &read->events;
    std::vector<std::pair<int, InputEvent>> replayed;
    // One frame past the last event, so that an event delivered late would show up as a
    // difference.
    for (int frame = 1; frame <= 11; ++frame) {
        std::vector<InputEvent> events;
        (*script)->Poll(frame, events);
        for (const InputEvent& event : events) {
            replayed.emplace_back(frame, event);
        }
    }
    // Compares frame, content and order together; in frame 2, for instance, the move must still
    // come before the key.
    EXPECT_EQ(replayed, session);
}

// A recording as a session cut short leaves it: up to its last whole event, with its settings.
TEST(InputFile, ARecordingCutShortIsReadUpToItsLastWholeEvent) {
    const test_support::TempFolder folder;
    const auto file = folder.Path() / "recording.json";
    std::string problem;
    auto recording = room_runner::RecordingFile::Open({file, false}, problem);
    ASSERT_TRUE(recording) << problem;
    // Width, height and seed, which the checks on the script's screen and seed look for again
    // below.
    recording->Begin({540, 960, 7});
    recording->Add(3, InputEvent::PointerDown(0, {10, 20}));
    recording->Add(4, InputEvent::PointerMove({11, 20}));
    recording->Add(9, InputEvent::PointerUp(0, engine::Vector2(12, 20)));
    ASSERT_TRUE(recording->Finish(problem)) << problem;
    const std::string whole = apps_test::ReadFile(file);

    // Lists the frame number once for each event it delivers, so the three events recorded above
    // give 3, 4, 9 and a frame with two events would appear twice.
    const auto framesOf = [](const room_runner::InputScript& script) {
        std::vector<int> frames;
        for (int frame = 1; frame <= 10; ++frame) {
            std::vector<InputEvent> events;
            script.events->Poll(frame, events);
            frames.insert(frames.end(), events.size(), frame);
        }
        return frames;
    };
    // Finds where the second and third events begin, so that the cuts below can fall inside an
    // event or just ahead of one.
    const std::size_t second = whole.find("{\"frame\":4");
    const std::size_t third = whole.find("{\"frame\":9");
    const struct {
        // How many characters of the recording are kept. Cutting 3 from the end damages just the
        // closing, so all three events survive; third + 5 stops inside the third event, which is
        // dropped; the last case stops right after the opening bracket, with no event at all.
        std::size_t length;
        std::vector<int> frames;
        std::string note;
    } cases[] = {
        {whole.size(), {3, 4, 9}, ""},
        {whole.size() - 3, {3, 4, 9}, "replayed up to its last whole event, in frame 9"},
        {third + 5, {3, 4}, "replayed up to its last whole event, in frame 4"},
        {third - 2, {3, 4}, "replayed up to its last whole event, in frame 4"},
        {second - 2, {3}, "replayed up to its last whole event, in frame 3"},
        {whole.find('[') + 1, {}, "it holds no whole event"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(whole.substr(0, c.length));
        const auto parsed = ParseInputEvents(whole.substr(0, c.length), "r.json");
        const auto* script = std::get_if<room_runner::InputScript>(&parsed);
        ASSERT_NE(script, nullptr) << std::get<std::string>(parsed);
        EXPECT_EQ(framesOf(*script), c.frames);
        // Checked for every cut, even the one without events, so the settings have to stand ahead
        // of the events in the file.
        EXPECT_EQ(script->screen, (std::pair{540, 960}));
        EXPECT_EQ(script->seed, 7u);
        // An uncut recording must give no note, so the note can be relied on to tell a shortened
        // one.
        if (c.note.empty()) {
            EXPECT_EQ(script->note, "");
        } else {
            EXPECT_EQ(script->note,
                      "r.json: the recording ends early (the session was cut short); " + c.note);
        }
    }
}

TEST(InputFile, BadFilesAreRefusedNamingTheEventAndTheProblem) {
    // Pairs of input text and the exact message. Events are counted from 0, so the "tap" in second
    // place is event 1. A key is judged by the event's type: "button" belongs to "down" but is
    // unknown on "move". -1e39 is a valid JSON number but lies beyond the largest float, about
    // 3.4e38.
    const std::pair<const char*, std::string> cases[] = {
        {"[", "in.json: not valid JSON"},
        {R"([{"frame": 1, "type": "up"})", "in.json: not valid JSON"},
        {R"({"frame": 1})", "in.json: unknown key \"frame\" in the recording"},
        {R"({"seed": 1})", "in.json: expected a JSON array of input events, or a recording with \"events\""},
        {R"({"seed": -1, "events": []})", "in.json: \"seed\" must be a whole number, 0 or more"},
        {R"({"screen": {"width": 0, "height": 9}, "events": []})",
         "in.json: \"screen\" must be {\"width\": W, \"height\": H} in pixels from 1 to 100000"},
        {"[3]", "in.json: event 0: expected an object"},
        {R"([{"type": "up"}])", "in.json: event 0: \"frame\" must be a whole number from 1"},
        {R"([{"frame": 0, "type": "up"}])", "in.json: event 0: \"frame\" must be a whole number from 1"},
        {R"([{"frame": 1.5, "type": "up"}])", "in.json: event 0: \"frame\" must be a whole number from 1"},
        {R"([{"frame": 1, "type": "up"}, {"frame": 1, "type": "tap", "x": 1, "y": 1}])",
         "in.json: event 1: \"type\" must be one of \"down\", \"move\", \"up\", \"key\", \"keydown\", "
         "\"keyup\", \"touch\", \"touchmove\", \"touchup\", not \"tap\""},
        {R"([{"frame": 1, "type": "down", "x": 1}])",
         "in.json: event 0: \"down\" needs numbers \"x\" and \"y\""},
        {R"([{"frame": 1, "type": "move", "x": "1", "y": 2}])",
         "in.json: event 0: \"move\" needs numbers \"x\" and \"y\""},
        {R"([{"frame": 1, "type": "key", "key": "Fire"}])",
         "in.json: event 0: \"key\" must name a key, e.g. \"C\", \"Up\", \"Space\""},
        {R"([{"frame": 1, "type": "down", "x": 1, "y": 1, "button": 3}])",
         "in.json: event 0: \"button\" must be 0, 1 or 2"},
        {R"([{"frame": 1, "type": "move", "x": 1, "y": 1, "button": 1}])",
         "in.json: event 0: unknown key \"button\""},
        {R"([{"frame": 1, "type": "touch", "x": 1, "y": 1}])",
         "in.json: event 0: \"touch\" needs \"finger\", a whole number from 0"},
        {R"([{"frame": 1, "type": "move", "x": 1, "y": -1e39}])",
         "in.json: event 0: \"y\" lies beyond 3.4e38 pixels"},
        {R"([{"frame": 1, "type": "touchmove", "finger": 1, "x": 1}])",
         "in.json: event 0: \"touchmove\" needs numbers \"x\" and \"y\""},
        {R"([{"frame": 1, "type": "touchup", "finger": 1, "x": 1, "y": 1}])",
         "in.json: event 0: unknown key \"x\""},
    };
    for (const auto& [text, error] : cases) {
        const auto parsed = ParseInputEvents(text, "in.json");
        const auto* problem = std::get_if<std::string>(&parsed);
        ASSERT_NE(problem, nullptr) << text;
        EXPECT_EQ(*problem, error);
    }
    const auto missing = room_runner::LoadInputFile("/nonexistent/in.json");
    // If the load had succeeded, std::get would throw and the test would fail.
    EXPECT_EQ(std::get<std::string>(missing), "/nonexistent/in.json: cannot be read");
}

TEST(InputFile, EndlessHugeAndOddFilesAreRefusedBeforeTheyAreRead) {
    const test_support::TempFolder folder;
    const auto huge = folder.Path() / "huge.json";
    std::ofstream(huge) << "[]";
    // One byte over the limit; the growth is filled with zero bytes, so if the content were parsed
    // first the message would be a different one.
    std::filesystem::resize_file(huge, room_runner::kMaxInputFileBytes + 1);  // sparse: costs no disk
    const auto fifo = folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // opening it would wait for a writer
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {fifo, fifo.string() + ": not a regular file"},
        {folder.Path(), folder.Path().string() + ": not a regular file"},
        {huge, huge.string() + ": larger than the 16 MiB an input file may have"},
    };
    for (const auto& [file, error] : cases) {
        const auto loaded = room_runner::LoadInputFile(file);
        const auto* problem = std::get_if<std::string>(&loaded);
        ASSERT_NE(problem, nullptr) << file;
        EXPECT_EQ(*problem, error);
    }
    // Two brackets and the limit less 2 spaces make a file of exactly the permitted size; at 16
    // MiB that is 16777214 spaces. It is still valid JSON, an empty list.
    std::ofstream(huge, std::ios::trunc)
        << "[" << std::string(room_runner::kMaxInputFileBytes - 2, ' ') << "]";
    const auto atTheLimit = room_runner::LoadInputFile(huge);
    // The limit itself is allowed: refusal starts at the next byte.
    EXPECT_TRUE(std::holds_alternative<room_runner::InputScript>(atTheLimit));
}

}  // namespace
