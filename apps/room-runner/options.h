#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace room_runner {

// What the command line asked for.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<int> frames;  // unset: the mode's default
    std::filesystem::path dataDir;
    bool fresh = false;               // set the stored preferences aside before the game starts
    bool watch = false;               // reload content files as they change
    std::filesystem::path assetsDir;  // empty: the assets folder found next to the program
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<std::string> deviceModel;
    std::uint64_t seed = 0;
    bool seedGiven = false;  // --seed was on the command line (a replay takes its recording's otherwise)
    bool autoplay = false;
    std::optional<int> levels;  // stop once this many levels have been completed
    std::filesystem::path inputFile;
    std::filesystem::path dumpStateFile;
    std::filesystem::path recordFile;  // the session's input, as --input replays it
    std::filesystem::path logFile;
    std::filesystem::path captureDir;
    std::optional<int> captureEvery;
    // The economy report: the page to write, the seeds to play and how many sessions run at once.
    std::filesystem::path reportFile;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> seeds;  // first and last, both included
    std::optional<int> jobs;
    std::filesystem::path baselineDir;  // another assets folder the report plays too, for comparison
};

struct ParsedOptions {
    std::optional<Options> options;
    std::string error;  // one line naming the argument at fault, when `options` is empty
};

// Arguments without the program name. Values come as the next argument or after "=".
ParsedOptions ParseOptions(std::span<const std::string_view> args);

// The most levels --report plays per session: each level of each session is a point of the page.
inline constexpr int kMostReportLevels = 1000;

std::string UsageText();

}  // namespace room_runner
