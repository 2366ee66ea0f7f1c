// The --input event file: any bytes are refused with a message naming the file, or read into a script
// whose events, replayed through the input state and written back as a recording, read back the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "apps/room-runner/input_file.h"
#include "apps/room-runner/recorder.h"
#include "engine/input/input.h"
#include "tests/fuzz/support/memory_file.h"
#include "tests/fuzz/support/require.h"

namespace {

using fuzz_support::Require;

using Script = room_runner::InputScript;
using Timeline = std::vector<std::pair<int, engine::InputEvent>>;

// Frames replayed; events of later frames are read but not replayed (a script may reach 100 million).
constexpr int kReplayedFrames = 200;

Timeline Replay(engine::ScriptedInput& script) {
    engine::Input input;
    Timeline timeline;
    std::vector<engine::InputEvent> events;
    for (int frame = 1; frame <= kReplayedFrames; ++frame) {
        events.clear();
        script.Poll(frame, events);
        input.BeginFrame(events);
        for (const engine::InputEvent& event : events) {
            timeline.emplace_back(frame, event);
        }
        (void)input.PrimaryPosition();
    }
    return timeline;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_support::MemoryFile file(data, size);
    room_runner::InputFileResult result = room_runner::LoadInputFile(file.Path());
    if (const auto* problem = std::get_if<std::string>(&result)) {
        Require(problem->starts_with(file.Path() + ": "), "a refusal does not name the file");
        return 0;
    }
    const Timeline timeline = Replay(*std::get<Script>(result).events);

    room_runner::InputRecording recording;
    for (const auto& [frame, event] : timeline) {
        recording.Add(frame, event);
    }
    room_runner::InputFileResult again = room_runner::ParseInputEvents(recording.ToJson().dump(), "again");
    Require(std::holds_alternative<Script>(again), "a recording of read events is refused");
    Require(Replay(*std::get<Script>(again).events) == timeline, "a recording reads back as other events");
    return 0;
}
