/*
 * Turns command-line arguments into an Options value or a one-line error, driven by one table of
 * rules that the parser and the help text share. ParseOptions runs an ArgumentReader over the
 * arguments; it looks each name up in the table and calls that rule's reader, which checks the
 * text and stores it in a field. Combinations are checked only after all arguments have been read,
 * so they do not depend on the order in which options were typed. Readers and checks answer with a
 * Problem, empty on success, and the first one found ends the parsing.
 */
#include "apps/room-runner/options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

namespace room_runner {
namespace {

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves `stop` short of `end` and gives nothing. Leading spaces, a plus sign and values
// outside the range of Number fail too, as does a minus sign when Number is unsigned.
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

// Splits at the first 'x': "1080x1920" gives 1080 and 1920, while "10x20x30" fails because "20x30"
// is not a number. A missing side is empty text and fails as well; zero and negative sizes parse
// but are refused below.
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

// "A-B" with A <= B, or a single seed "A".
// "A-B" with A <= B, or a single seed "A".
std::optional<std::pair<std::uint64_t, std::uint64_t>> ParseSeeds(std::string_view text) {
    // Without a dash `dash` is npos, so the first substr takes the whole text and "7" becomes the
    // range 7 to 7. "-5" has nothing before its dash and is refused.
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

using Problem = std::optional<std::string>;

Problem NeedsValue(std::string_view name) {
    return std::string(name) + " needs a value";
}

// Reads the value of option `name` into the options, or says what is wrong with it.
using Reader = std::function<Problem(std::string_view name, std::string_view text, Options& options)>;

// An option without a value: it is there or not.
Reader Switch(bool Options::*field) {
    // The member pointer is captured by value, so this one factory serves any bool field. Name and
    // text are unused, since being called at all means the switch was given.
    return [field](std::string_view, std::string_view, Options& options) -> Problem {
        options.*field = true;
        return std::nullopt;
    };
}

// A whole number of at least `least` of `unit`.
Reader Count(std::optional<int> Options::*field, int least, std::string_view unit) {
    // The copy of `unit` is still only a view, so its characters must outlive the reader; the
    // rules pass string literals.
    return [=](std::string_view name, std::string_view text, Options& options) -> Problem {
        const auto number = ParseNumber<int>(text);
        // A negative number parses, so it is the bound that refuses it: with `least` 0, as for
        // --frames, "0" passes and "-1" does not.
        if (!number || *number < least) {
            return std::string(name) + " needs a whole number of " + std::string(unit) + ", " +
                   std::to_string(least) + " or more, not " + Quoted(text);
        }
        options.*field = *number;
        return std::nullopt;
    };
}

// A file or folder.
Reader Path(std::filesystem::path Options::*field) {
    return [field](std::string_view name, std::string_view text, Options& options) -> Problem {
        // Empty text comes from "--log=" or an empty argument. The checks below read an empty path
        // as an option not given, so storing one would drop the option without a word.
        if (text.empty()) {
            return NeedsValue(name);
        }
        options.*field = std::filesystem::path(text);
        return std::nullopt;
    };
}

// Width and height are set together or not at all, so a bad text leaves both as they were.
Problem ReadScreen(std::string_view, std::string_view text, Options& options) {
    const auto screen = ParseScreen(text);
    if (!screen) {
        return "--screen needs WIDTHxHEIGHT in pixels, e.g. 1080x1920, not " + Quoted(text);
    }
    options.screenWidth = screen->first;
    options.screenHeight = screen->second;
    return std::nullopt;
}

Problem ReadDeviceModel(std::string_view name, std::string_view text, Options& options) {
    if (text.empty()) {
        return NeedsValue(name);
    }
    options.deviceModel = std::string(text);
    return std::nullopt;
}

Problem ReadSeed(std::string_view, std::string_view text, Options& options) {
    const auto seed = ParseNumber<std::uint64_t>(text);
    if (!seed) {
        return "--seed needs a whole number, 0 or more, not " + Quoted(text);
    }
    options.seed = *seed;
    // Tells a typed "--seed 0" from the default, which is 0 as well.
    options.seedGiven = true;
    return std::nullopt;
}

// Counts the seeds of the range, not the highest seed: a range may start anywhere.
constexpr std::uint64_t kMostSeeds = 100'000;

Problem ReadSeedRange(std::string_view, std::string_view text, Options& options) {
    // Stored before it is checked; ParseOptions returns no options once there is a problem, so a
    // refused range does not get out.
    options.seeds = ParseSeeds(text);
    // Both ends are included, so the difference is one less than the number of seeds: 1-100000
    // gives 99999 and passes, 0-100000 gives 100000 and is refused. ParseSeeds has made sure that
    // first <= last, so the unsigned subtraction cannot wrap, and not adding 1 avoids an overflow
    // on the widest range.
    if (options.seeds && options.seeds->second - options.seeds->first >= kMostSeeds) {
        return "--seeds covers at most " + std::to_string(kMostSeeds) + " seeds, not " + Quoted(text);
    }
    if (!options.seeds) {
        return "--seeds needs FIRST-LAST, whole numbers with FIRST <= LAST, e.g. 1-200, not " + Quoted(text);
    }
    return std::nullopt;
}

// One option: its name, the value it takes as --help shows it (empty for a switch), how it is read and
// what --help says of it (one line of the help's column each).
struct OptionRule {
    // Written with its dashes, as RuleNamed compares it with what was typed.
    std::string_view name;
    // Steers the parsing too: ReadOne takes a rule with an empty value for a switch and reads no
    // value for it.
    std::string_view value;
    Reader read;
    // Has no line break at its end, since OptionsHelp adds that one itself.
    std::string_view help;
};

// In the order --help lists them.
const std::vector<OptionRule>& Rules() {
    // Built on the first call and kept until the program ends, so the pointers RuleNamed returns
    // into it stay valid. A new row is both parsed and listed in the help; limits on combining it
    // with others belong in the checks further down.
    static const std::vector<OptionRule> rules = {
        {"--help", "", Switch(&Options::help), "show this text and exit"},
        {"--headless", "", Switch(&Options::headless),
         "run without a window, deterministically: from a fresh data folder\n"
         "unless --data-dir is given"},
        {"--frames", "N", Count(&Options::frames, 0, "frames"),
         "stop after N frames, 0 for no limit (default: in a window until it is\n"
         "closed; headless 600, or with --autoplay until 3 levels are completed)"},
        {"--data-dir", "DIR", Path(&Options::dataDir),
         "keep the player's data in DIR (default: in a window\n"
         "$XDG_DATA_HOME/room-runner or ~/.local/share/room-runner; headless a\n"
         "temporary folder removed at exit)"},
        {"--fresh", "", Switch(&Options::fresh),
         "start from defaults: the saved progress is set aside first, as\n"
         "prefs.db.before-fresh-<UTC time> in the data folder"},
        {"--assets", "DIR", Path(&Options::assetsDir),
         "play the content of DIR instead of the assets folder next to the program"},
        {"--watch", "", Switch(&Options::watch),
         "reload content files as they change under the assets folder and show the\n"
         "level on show again with them (\"content reloaded: FILE\"); a file that does\n"
         "not load is named in the log and on the screen, and the last good content\n"
         "plays on"},
        {"--screen", "WxH", ReadScreen,
         "window size (default: 540x960) or headless screen size (default: 1080x1920)"},
        {"--device-model", "NAME", ReadDeviceModel, "device model name the game sees (default: Desktop)"},
        {"--seed", "N", ReadSeed, "seed of the random generator (default: 0)"},
        {"--autoplay", "", Switch(&Options::autoplay),
         "let the built-in player play, printing a line per level"},
        {"--levels", "N", Count(&Options::levels, 1, "levels"),
         "stop once N levels have been completed\n"
         "(default: 3 headless with --autoplay; at most 1000 with --report)"},
        {"--input", "FILE", Path(&Options::inputFile),
         "replay input events from a JSON file (at most 16 MiB): an array of\n"
         "{\"frame\": F, \"type\": \"down\"|\"move\"|\"up\", \"x\": X, \"y\": Y} (\"button\": 0, 1 or 2\n"
         "on down and up), {\"frame\": F, \"type\": \"key\"|\"keydown\"|\"keyup\", \"key\": \"C\"},\n"
         "{\"frame\": F, \"type\": \"touch\"|\"touchmove\", \"finger\": N, \"x\": X, \"y\": Y} and\n"
         "{\"frame\": F, \"type\": \"touchup\", \"finger\": N}, screen pixels, origin bottom left;\n"
         "or a recording of --record, played at its screen size and seed unless\n"
         "--screen or --seed say otherwise (with a warning when they differ)"},
        {"--dump-state", "FILE", Path(&Options::dumpStateFile), "write the game's state as JSON at exit"},
        {"--record", "FILE", Path(&Options::recordFile),
         "write the session's input, with its screen size and seed, as JSON that --input\n"
         "replays; written as the session goes, so a session cut short leaves all but\n"
         "its last second. A window then runs on exact 1/60 s frames, so that a headless\n"
         "replay ends in the same state"},
        {"--log", "FILE", Path(&Options::logFile), "also write every log line to FILE"},
        {"--report", "FILE", Path(&Options::reportFile),
         "play --levels N levels from a fresh start for every seed of --seeds, headless,\n"
         "with the built-in player and with a runner who never steers, and write the\n"
         "economy of those runs to FILE as one HTML page"},
        {"--seeds", "FIRST-LAST", ReadSeedRange,
         "the seeds of --report (default: --seed); seed 0 is the player of --autoplay,\n"
         "every other seed a player of its own reach and quickness"},
        {"--jobs", "N", Count(&Options::jobs, 1, "processes"),
         "sessions of --report played at once (default: one per processor; at most two\n"
         "per processor, and no more than there are sessions)"},
        {"--baseline", "DIR", Path(&Options::baselineDir),
         "with --report: play the same seeds with the assets folder DIR too (e.g. a\n"
         "worktree of the last release) and show both in every plot"},
        {"--capture-dir", "DIR", Path(&Options::captureDir),
         "draw the game (offscreen when headless) and save frames as DIR/frame-N.png"},
        {"--capture-every", "N", Count(&Options::captureEvery, 1, "frames"),
         "save every Nth frame (default: 1)"},
    };
    return rules;
}

// Only the exact name matches, with no abbreviations, which keeps --seed and --seeds apart. Null
// for an unknown name, which ReadOne reports.
const OptionRule* RuleNamed(std::string_view name) {
    for (const OptionRule& rule : Rules()) {
        if (rule.name == name) {
            return &rule;
        }
    }
    return nullptr;
}

// The options --help lists: each name with its value, and its help in a column beside.
std::string OptionsHelp() {
    constexpr std::size_t kHelpColumn = 25;
    std::string text;
    for (const OptionRule& rule : Rules()) {
        std::string usage =
            "  " + std::string(rule.name) + (rule.value.empty() ? "" : " ") + std::string(rule.value);
        // Pads the usage to the help column: "  --frames N" has 12 characters and gets 13 spaces.
        // A usage of 25 or more would still get one space, its help then starting further right.
        usage.resize(std::max(kHelpColumn, usage.size() + 1), ' ');
        text += usage;
        for (const char c : rule.help) {
            text += c;
            // Lines after the first have no usage before them, so they are indented by the full
            // column to line up.
            if (c == '\n') {
                text += std::string(kHelpColumn, ' ');
            }
        }
        text += '\n';
    }
    return text;
}

// Reads the arguments in turn: "--name" for a switch, "--name VALUE" or "--name=VALUE" for the others.
class ArgumentReader {
public:
    // Keeps a view of the arguments, which must outlive the reader. The options do not depend on
    // them afterwards, as the readers copy the text they store.
    explicit ArgumentReader(std::span<const std::string_view> args) : args_(args) {}

    // Reads every argument into `options`; the message naming the one at fault, if any.
    Problem ReadAll(Options& options) {
        // ReadOne moves `next_` on by one more when it takes the following argument as a value.
        // With "--seed 7 --fresh" it goes from 0 to 1 inside ReadOne and to 2 here, so "7" is not
        // read as an option.
        for (; next_ < args_.size(); ++next_) {
            if (auto problem = ReadOne(options)) {
                return problem;
            }
        }
        return std::nullopt;
    }

private:
    Problem ReadOne(Options& options) {
        const std::string_view argument = args_[next_];
        // Only the name is replaced; `argument` keeps what was typed, for the message.
        std::string_view name = argument == "-h" ? "--help" : argument;
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=', so "--log=a=b" gives the value "a=b". "--log=" gives a value
        // that is present but empty, which is not the same as none: the next argument is then left
        // alone and the rule's reader judges the empty text.
        if (const std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const OptionRule* rule = RuleNamed(name);
        // A switch takes no value; --help shows the help whatever follows it.
        if (!rule || (rule->value.empty() && inlineValue && name != "--help")) {
            // Quotes the argument whole, so "--fresh=1" is named with its value.
            return "unknown argument " + Quoted(argument);
        }
        if (rule->value.empty()) {
            return rule->read(name, {}, options);
        }
        // Nothing follows the last argument, so this has to come before the read of
        // args_[++next_], which would run past the end.
        if (!inlineValue && next_ + 1 == args_.size()) {
            return NeedsValue(name);
        }
        // The index moves only when there is no inline value. The following argument is taken
        // whatever it looks like: "--seed --fresh" is reported as a bad seed, not as a missing
        // one.
        return rule->read(name, inlineValue ? *inlineValue : args_[++next_], options);
    }

    std::span<const std::string_view> args_;
    // Index of the argument being read, shared by ReadAll's loop and ReadOne.
    std::size_t next_ = 0;
};

// --report plays alone, with its own options; those are nothing without it.
Problem CheckReportOptions(const Options& options) {
    if (options.reportFile.empty()) {
        // When several of these are given, the message names just one, in the order --seeds,
        // --jobs, --baseline.
        if (options.seeds || options.jobs || !options.baselineDir.empty()) {
            return std::string(options.seeds  ? "--seeds"
                               : options.jobs ? "--jobs"
                                              : "--baseline") +
                   " needs --report";
        }
        return std::nullopt;
    }
    // Has to come before the limit below, which dereferences `levels`.
    if (!options.levels) {
        return "--report needs --levels N";
    }
    if (*options.levels > kMostReportLevels) {
        return "--levels with --report is at most " + std::to_string(kMostReportLevels) + ", not " +
               std::to_string(*options.levels);
    }
    // Pairs whether an option was given with its name; the first one given is reported, so the
    // order here decides which. An option that makes no sense in a report needs a pair in this
    // list.
    for (const auto& [given, option] :
         {std::pair{!options.inputFile.empty(), "--input"},
          std::pair{!options.recordFile.empty(), "--record"},
          std::pair{!options.dumpStateFile.empty(), "--dump-state"},
          std::pair{!options.captureDir.empty(), "--capture-dir"},
          std::pair{options.frames.has_value(), "--frames"}, std::pair{options.watch, "--watch"}}) {
        if (given) {
            return std::string(option) + " cannot be used with --report";
        }
    }
    return std::nullopt;
}

// The options that need, or exclude, others.
Problem CheckCombinations(const Options& options) {
    if (options.captureEvery && options.captureDir.empty()) {
        return "--capture-every needs --capture-dir";
    }
    // Comes before the --autoplay check, so --report with both --autoplay and --input is refused
    // over --input alone.
    if (auto problem = CheckReportOptions(options)) {
        return problem;
    }
    if (options.autoplay && !options.inputFile.empty()) {
        return "--autoplay and --input cannot be used together";
    }
    return std::nullopt;
}

}  // namespace

// Returns either complete, checked options with an empty error, or no options with the message; a
// half-filled Options is not handed out. Combinations are checked only if every argument could be
// read.
ParsedOptions ParseOptions(std::span<const std::string_view> args) {
    Options options;
    Problem problem = ArgumentReader(args).ReadAll(options);
    if (!problem) {
        problem = CheckCombinations(options);
    }
    if (problem) {
        return {std::nullopt, *problem};
    }
    return {options, {}};
}

// Puts the generated option list between two fixed texts. The list ends with a line break and the
// second text begins with one, which makes the empty line between them. The fixed texts do not
// follow the rules table, so a change to keys, outputs or exit statuses has to be made here by
// hand.
std::string UsageText() {
    return R"(Usage: room-runner [options]

Plays Room Runner: in a window, or with --headless on a virtual 60 Hz clock without one.
Play: press and drag sideways to steer; collect money, avoid gates, run through the doors you can afford.

Options:
)" + OptionsHelp() +
           R"(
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
