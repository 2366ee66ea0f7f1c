#include "apps/room-runner/options.h"

#include <charconv>
#include <limits>

namespace room_runner {
namespace {

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::pair<int, int>> ParseScreen(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = ParseNumber<int>(text.substr(0, x));
    const auto height = ParseNumber<int>(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

constexpr std::uint64_t kMostSeeds = 100'000;

// "A-B" with A <= B, or a single seed "A".
std::optional<std::pair<std::uint64_t, std::uint64_t>> ParseSeeds(std::string_view text) {
    const std::size_t dash = text.find('-');
    const auto first = ParseNumber<std::uint64_t>(text.substr(0, dash));
    const auto last =
        dash == std::string_view::npos ? first : ParseNumber<std::uint64_t>(text.substr(dash + 1));
    if (!first || !last || *last < *first) {
        return std::nullopt;
    }
    return std::pair{*first, *last};
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A whole number of at least `least` into `count`, or the message naming the option.
std::optional<std::string> ReadCount(std::string_view name, std::string_view text, int least,
                                     std::string_view unit, std::optional<int>& count) {
    const auto number = ParseNumber<int>(text);
    if (!number || *number < least) {
        return std::string(name) + " needs a whole number of " + std::string(unit) + ", " +
               std::to_string(least) + " or more, not " + Quoted(text);
    }
    count = *number;
    return std::nullopt;
}

// The options whose value is a count: the least it may be, what it counts and where it goes.
struct CountOption {
    int least;
    std::string_view unit;
    std::optional<int>* count;
};

std::optional<CountOption> CountOptionNamed(std::string_view name, Options& options) {
    if (name == "--frames") {
        return CountOption{0, "frames", &options.frames};
    }
    if (name == "--levels") {
        return CountOption{1, "levels", &options.levels};
    }
    if (name == "--capture-every") {
        return CountOption{1, "frames", &options.captureEvery};
    }
    if (name == "--jobs") {
        return CountOption{1, "processes", &options.jobs};
    }
    return std::nullopt;
}

// The options whose value is a file or folder.
std::optional<std::filesystem::path*> PathOption(std::string_view name, Options& options) {
    if (name == "--data-dir") {
        return &options.dataDir;
    }
    if (name == "--input") {
        return &options.inputFile;
    }
    if (name == "--dump-state") {
        return &options.dumpStateFile;
    }
    if (name == "--report") {
        return &options.reportFile;
    }
    if (name == "--record") {
        return &options.recordFile;
    }
    if (name == "--log") {
        return &options.logFile;
    }
    if (name == "--capture-dir") {
        return &options.captureDir;
    }
    if (name == "--assets") {
        return &options.assetsDir;
    }
    if (name == "--baseline") {
        return &options.baselineDir;
    }
    return std::nullopt;
}

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> inlineValue;
        if (const std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < args.size()) {
                return args[++i];
            }
            return std::nullopt;
        };
        const auto missing = [&] {
            return ParsedOptions{std::nullopt, std::string(name) + " needs a value"};
        };

        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--headless" && !inlineValue) {
            options.headless = true;
        } else if (name == "--autoplay" && !inlineValue) {
            options.autoplay = true;
        } else if (name == "--fresh" && !inlineValue) {
            options.fresh = true;
        } else if (name == "--watch" && !inlineValue) {
            options.watch = true;
        } else if (const auto counted = CountOptionNamed(name, options)) {
            const auto text = value();
            if (!text) {
                return missing();
            }
            if (auto problem = ReadCount(name, *text, counted->least, counted->unit, *counted->count)) {
                return {std::nullopt, *problem};
            }
        } else if (name == "--seeds") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            options.seeds = ParseSeeds(*text);
            if (options.seeds && options.seeds->second - options.seeds->first >= kMostSeeds) {
                return {std::nullopt, "--seeds covers at most " + std::to_string(kMostSeeds) +
                                          " seeds, not " + Quoted(*text)};
            }
            if (!options.seeds) {
                return {std::nullopt,
                        "--seeds needs FIRST-LAST, whole numbers with FIRST <= LAST, e.g. 1-200, "
                        "not " +
                            Quoted(*text)};
            }
        } else if (const auto path = PathOption(name, options)) {
            const auto text = value();
            if (!text || text->empty()) {
                return missing();
            }
            **path = std::filesystem::path(*text);
        } else if (name == "--screen") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            const auto screen = ParseScreen(*text);
            if (!screen) {
                return {std::nullopt,
                        "--screen needs WIDTHxHEIGHT in pixels, e.g. 1080x1920, not " + Quoted(*text)};
            }
            options.screenWidth = screen->first;
            options.screenHeight = screen->second;
        } else if (name == "--device-model") {
            const auto text = value();
            if (!text || text->empty()) {
                return missing();
            }
            options.deviceModel = std::string(*text);
        } else if (name == "--seed") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            const auto seed = ParseNumber<std::uint64_t>(*text);
            if (!seed) {
                return {std::nullopt, "--seed needs a whole number, 0 or more, not " + Quoted(*text)};
            }
            options.seed = *seed;
            options.seedGiven = true;
        } else {
            return {std::nullopt, "unknown argument " + Quoted(args[i])};
        }
    }
    if (options.captureEvery && options.captureDir.empty()) {
        return {std::nullopt, "--capture-every needs --capture-dir"};
    }
    if (!options.reportFile.empty()) {
        if (!options.levels) {
            return {std::nullopt, "--report needs --levels N"};
        }
        if (*options.levels > kMostReportLevels) {
            return {std::nullopt, "--levels with --report is at most " + std::to_string(kMostReportLevels) +
                                      ", not " + std::to_string(*options.levels)};
        }
        for (const auto& [given, option] :
             {std::pair{!options.inputFile.empty(), "--input"},
              std::pair{!options.recordFile.empty(), "--record"},
              std::pair{!options.dumpStateFile.empty(), "--dump-state"},
              std::pair{!options.captureDir.empty(), "--capture-dir"},
              std::pair{options.frames.has_value(), "--frames"}, std::pair{options.watch, "--watch"}}) {
            if (given) {
                return {std::nullopt, std::string(option) + " cannot be used with --report"};
            }
        }
    } else if (options.seeds || options.jobs || !options.baselineDir.empty()) {
        return {std::nullopt, std::string(options.seeds  ? "--seeds"
                                          : options.jobs ? "--jobs"
                                                         : "--baseline") +
                                  " needs --report"};
    }
    if (options.autoplay && !options.inputFile.empty()) {
        return {std::nullopt, "--autoplay and --input cannot be used together"};
    }
    return {options, {}};
}

std::string UsageText() {
    return R"(Usage: room-runner [options]

Plays Room Runner: in a window, or with --headless on a virtual 60 Hz clock without one.
Play: press and drag sideways to steer; collect money, avoid gates, run through the doors you can afford.

Options:
  --help                 show this text and exit
  --headless             run without a window, deterministically: from a fresh data folder
                         unless --data-dir is given
  --frames N             stop after N frames, 0 for no limit (default: in a window until it is
                         closed; headless 600, or with --autoplay until 3 levels are completed)
  --data-dir DIR         keep the player's data in DIR (default: in a window
                         $XDG_DATA_HOME/room-runner or ~/.local/share/room-runner; headless a
                         temporary folder removed at exit)
  --fresh                start from defaults: the saved progress is set aside first, as
                         prefs.db.before-fresh-<UTC time> in the data folder
  --assets DIR           play the content of DIR instead of the assets folder next to the program
  --watch                reload content files as they change under the assets folder and show the
                         level on show again with them ("content reloaded: FILE"); a file that does
                         not load is named in the log and on the screen, and the last good content
                         plays on
  --screen WxH           window size (default: 540x960) or headless screen size (default: 1080x1920)
  --device-model NAME    device model name the game sees (default: Desktop)
  --seed N               seed of the random generator (default: 0)
  --autoplay             let the built-in player play, printing a line per level
  --levels N             stop once N levels have been completed
                         (default: 3 headless with --autoplay; at most 1000 with --report)
  --input FILE           replay input events from a JSON file (at most 16 MiB): an array of
                         {"frame": F, "type": "down"|"move"|"up", "x": X, "y": Y} ("button": 0, 1 or 2
                         on down and up), {"frame": F, "type": "key"|"keydown"|"keyup", "key": "C"},
                         {"frame": F, "type": "touch"|"touchmove", "finger": N, "x": X, "y": Y} and
                         {"frame": F, "type": "touchup", "finger": N}, screen pixels, origin bottom left;
                         or a recording of --record, played at its screen size and seed unless
                         --screen or --seed say otherwise (with a warning when they differ)
  --dump-state FILE      write the game's state as JSON at exit
  --record FILE          write the session's input, with its screen size and seed, as JSON that --input
                         replays; written as the session goes, so a session cut short leaves all but
                         its last second. A window then runs on exact 1/60 s frames, so that a headless
                         replay ends in the same state
  --log FILE             also write every log line to FILE
  --report FILE          play --levels N levels from a fresh start for every seed of --seeds, headless,
                         with the built-in player and with a runner who never steers, and write the
                         economy of those runs to FILE as one HTML page
  --seeds FIRST-LAST     the seeds of --report (default: --seed); seed 0 is the player of --autoplay,
                         every other seed a player of its own reach and quickness
  --jobs N               sessions of --report played at once (default: one per processor; at most two
                         per processor, and no more than there are sessions)
  --baseline DIR         with --report: play the same seeds with the assets folder DIR too (e.g. a
                         worktree of the last release) and show both in every plot
  --capture-dir DIR      draw the game (offscreen when headless) and save frames as DIR/frame-N.png
  --capture-every N      save every Nth frame (default: 1)

The files of --dump-state, --record, --log and --report are regular files or new paths (a symlink is
followed), replaced whole only once written, or devices such as /dev/null; a folder, pipe or socket is
refused.

Developer keys: N next level, M win now, L previous level, R restart, C +1000 money,
Up/Down arrows faster/slower track, P or Space a screenshot (when the game is drawn).

Ctrl+C (SIGINT) or SIGTERM ends a run the way closing the window does: --dump-state is written and
the summary line printed. It ends a --report with its sessions, writing no page.

Exit status: 0 when the run ends normally, 1 when content is missing or broken, --levels was not
reached, a --report was stopped or an output could not be written, 2 for a bad command line, a bad
input file or an output that cannot be one.
)";
}

}  // namespace room_runner
