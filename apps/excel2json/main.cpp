// excel2json WORKBOOK --json-dir DIR [--script-dir DIR] [--name NAME] [--sheet NAME] [--cells]
// excel2json WORKBOOK --list-sheets
// Exit status: 0 converted, 1 the workbook cannot be read, is refused or cannot be written out, 2 bad
// arguments or a --sheet the workbook does not have.
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/xlsx/workbook.h"
#include "src/data/excel_to_json.h"
#include "src/data/replacing_file.h"

namespace {

// Goes to standard output for --help alone, with status 0. A bad argument gets only the one line
// that Parse prints.
constexpr const char* kUsage =
    "usage: excel2json WORKBOOK --json-dir DIR [--script-dir DIR] [--name NAME] [--sheet NAME] [--cells]\n"
    "       excel2json WORKBOOK --list-sheets\n"
    "Converts the sheets of WORKBOOK (row 1 the column types, row 2 the field names, then one record per\n"
    "row) into DIR/NAME.json and, with --script-dir, into the record header NAME.h there. NAME defaults to\n"
    "the workbook's file name. Every sheet writes the same files, so the last one converted is kept.\n"
    "  --sheet NAME   convert that sheet alone\n"
    "  --cells        also write DIR/NAME.cells.json, the cell of every value: {\"sheet\", \"columns\":\n"
    "                 {field: \"B\"}, \"records\": [{field: {\"cell\": \"B7\", \"text\": as typed}}]}\n"
    "  --list-sheets  print the names of the sheets as a JSON array, in workbook order\n"
    "Exit status: 0 converted, 1 the workbook cannot be read, is refused or cannot be written out, 2 bad\n"
    "arguments or a --sheet the workbook does not have.\n";

// What Parse hands to main. An empty workbook or jsonDir means it was not given, which works
// because Parse accepts no empty option value and takes an empty WORKBOOK as missing.
struct Arguments {
    bool help = false;
    std::string workbook;
    std::string jsonDir;
    std::optional<std::string> scriptDir;
    std::optional<std::string> name;
    std::optional<std::string> sheet;
    bool cells = false;
    bool listSheets = false;
};

// Parses the command line; on a bad argument prints one line naming it and gives none.
std::optional<Arguments> Parse(int argc, char** argv) {
    Arguments arguments;
    // Returning the empty optional lets each check print and leave in one statement.
    const auto fail = [](const std::string& message) {
        std::cerr << "excel2json: " << message << "\n";
        return std::optional<Arguments>();
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Ends the parsing at once, so the required arguments are not asked for. Arguments before
        // it have already been checked: "--help --bogus" prints the usage, "--bogus --help" fails.
        if (argument == "--help" || argument == "-h") {
            arguments.help = true;
            return arguments;
        }
        if (argument == "--cells" || argument == "--list-sheets") {
            (argument == "--cells" ? arguments.cells : arguments.listSheets) = true;
            continue;
        }
        if (argument == "--json-dir" || argument == "--script-dir" || argument == "--name" ||
            argument == "--sheet") {
            // An empty value counts as missing, so --name "" is refused. The value is not looked
            // at for a dash: "--name --cells" makes "--cells" the name.
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
                return fail("missing value for " + argument);
            }
            // Stepping i here keeps the value from being read as an argument of its own. When an
            // option is repeated, its last value wins.
            const std::string value = argv[++i];
            if (argument == "--json-dir") {
                arguments.jsonDir = value;
            } else if (argument == "--script-dir") {
                arguments.scriptDir = value;
            } else if (argument == "--sheet") {
                arguments.sheet = value;
            } else {
                arguments.name = value;
            }
        } else if (argument.starts_with("-")) {
            // A workbook whose name begins with a dash ends up here too; it has to be given with a
            // folder, as in ./-book.xlsx.
            return fail("unknown option " + argument);
        } else if (!arguments.workbook.empty()) {
            return fail("unexpected argument " + argument);
        } else {
            arguments.workbook = argument;
        }
    }
    if (arguments.workbook.empty()) {
        return fail("missing argument WORKBOOK");
    }
    // Stands before the --json-dir check, because listing needs no output folder.
    if (arguments.listSheets) {
        if (!arguments.jsonDir.empty() || arguments.scriptDir || arguments.name || arguments.sheet ||
            arguments.cells) {
            return fail("--list-sheets converts nothing: it takes no other option");
        }
        return arguments;
    }
    if (arguments.jsonDir.empty()) {
        return fail("missing argument --json-dir");
    }
    return arguments;
}

// Prints a line on stderr every second while a long conversion runs.
class Progress {
public:
    // The thread starts inside the initializer list, so whatever Run uses has to exist before
    // worker_ does. The name is moved into the lambda, which keeps it for as long as the thread
    // runs.
    explicit Progress(std::string workbook)
        : worker_([this, workbook = std::move(workbook)](std::stop_token stop) { Run(stop, workbook); }) {}
    // Only asks the thread to stop and wakes it; the join follows in the destructor of worker_.
    // The wait ends at the request, so a finished conversion is not held up for the rest of a
    // second.
    ~Progress() {
        worker_.request_stop();
        wake_.notify_all();
    }

private:
    void Run(const std::stop_token& stop, const std::string& workbook) {
        // The mutex guards no data; the condition variable needs a lock to wait with.
        std::unique_lock hold(mutex_);
        for (int seconds = 1;; ++seconds) {
            // The predicate is false throughout, so a spurious wake-up goes back to waiting and
            // wait_for returns false both after a second and on a stop. The second test is what
            // ends the loop. A conversion shorter than a second prints nothing.
            if (wake_.wait_for(hold, stop, std::chrono::seconds(1), [] { return false; }) ||
                stop.stop_requested()) {
                return;
            }
            std::cerr << "excel2json: converting " << workbook << " (" << seconds << " s)\n";
        }
    }

    // The order of these three matters: worker_ comes last, so it starts after the mutex and the
    // condition variable are built and is joined before they are destroyed.
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread worker_;
};

// A conversion ended by a signal leaves none of its files beside the destinations, then ends as the
// signal would have ended it.
extern "C" void EndOnSignal(int signal) {
    // Runs in signal context, where only async-signal-safe work is allowed.
    VellFramework::ReplacingFile::RemoveUnfinished();
    ::raise(signal);
}

// Has to run before the conversion opens its first output file, or a signal in between would leave
// that file behind.
void RemoveUnfinishedOnSignals() {
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    // Puts the default action back as the handler is entered. The signal raised there stays
    // blocked until the handler returns and then ends the process; with the handler still
    // installed it would run again and again.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = Parse(argc, argv);
    if (!arguments) {
        return 2;
    }
    if (arguments->help) {
        std::cout << kUsage;
        return 0;
    }
    RemoveUnfinishedOnSignals();
    std::error_code error;
    // The overload with an error code does not throw on a file system error; it gives false, as it
    // does for a folder.
    if (!std::filesystem::is_regular_file(arguments->workbook, error)) {
        std::cerr << "excel2json: cannot read " << arguments->workbook << ": no such file\n";
        return 1;
    }
    try {
        if (arguments->listSheets) {
            // Invalid UTF-8 in a sheet name is written as the replacement character, where the
            // default error handler would throw. The indent of -1 keeps the array on one line.
            std::cout << nlohmann::json(engine::xlsx::Workbook::Open(arguments->workbook).SheetNames())
                             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                      << "\n";
            return 0;
        }
        // Lives until the try block is left. When the conversion throws, unwinding joins the
        // thread before a handler prints, so no progress line follows the error message.
        const Progress progress(arguments->workbook);
        // hardware_concurrency may give 0 when the count is unknown, and the lower bound makes
        // that 1 thread; 4 stays 4 and 32 becomes 8.
        VellFramework::ConversionOptions options;
        // Past about 8 threads the reading of the sheet, which takes one, bounds the time anyway.
        options.threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        options.sheet = arguments->sheet;
        options.cells = arguments->cells;
        VellFramework::ExcelToJson::ExcelToJsonConvertor(
            arguments->workbook, arguments->jsonDir, arguments->scriptDir.value_or(""), true,
            arguments->scriptDir.has_value(), arguments->name, options);
    } catch (const VellFramework::MissingSheetError& failure) {
        // The clauses are tried from the top, so the general std::exception has to stay last. A
        // missing sheet is a mistake in the arguments, hence status 2.
        std::cerr << "excel2json: " << arguments->workbook << ": " << failure.what() << "\n";
        return 2;
    } catch (const engine::xlsx::WorkbookError& failure) {
        std::cerr << "excel2json: cannot read " << arguments->workbook << ": " << failure.what() << "\n";
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "excel2json: cannot convert " << arguments->workbook << ": " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
