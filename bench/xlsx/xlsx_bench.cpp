// excel2json against a reference converter written with openpyxl (read-only mode), on a workbook of
// 100,000 rows x 10 columns. Prints both times, the speed ratio, excel2json's peak memory against the
// size of the JSON it wrote (best of three runs), and whether both JSON files are identical.
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/support/child_run.h"

namespace {

constexpr int kRows = 100000;

// Row 0 holds the column types and row 1 the names, so record i lands on sheet row i + 2 and the
// last of the 100,000 on row 100,001. The column index ties a type, a name and the cells below
// them together, so a changed column must change in all three places.
void MakeWorkbook(const std::filesystem::path& file) {
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row in memory and writes it out when a
    // later one begins, so cells must be written in row order.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Data");
    const char* types[] = {"int",    "long",  "float",  "double",   "bool",
                           "string", "int[]", "long[]", "double[]", "bool[]"};
    const char* names[] = {"id",   "big", "weight", "ratio",  "active",
                           "name", "ids", "bigs",   "ratios", "flags"};
    for (lxw_col_t c = 0; c < 10; ++c) {
        worksheet_write_string(sheet, 0, c, types[c], nullptr);
    }
    for (lxw_col_t c = 0; c < 10; ++c) {
        worksheet_write_string(sheet, 1, c, names[c], nullptr);
    }
    for (int i = 0; i < kRows; ++i) {
        const auto row = static_cast<lxw_row_t>(i + 2);
        worksheet_write_number(sheet, row, 0, i, nullptr);
        // Starts at 2^40, beyond a 32-bit integer, and stays far below 2^53, so a double holds
        // each value exactly.
        worksheet_write_number(sheet, row, 1, 1099511627776.0 + i * 7.0, nullptr);
        worksheet_write_number(sheet, row, 2, (i % 1000) + 0.5, nullptr);
        // Halves above and eighths here are exact in binary, so rounding cannot make the two
        // converters' outputs differ.
        worksheet_write_number(sheet, row, 3, i / 8.0, nullptr);
        worksheet_write_boolean(sheet, row, 4, i % 2, nullptr);
        worksheet_write_string(sheet, row, 5, ("name" + std::to_string(i)).c_str(), nullptr);
        const std::string ints =
            std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 2);
        worksheet_write_string(sheet, row, 6, ints.c_str(), nullptr);
        worksheet_write_string(sheet, row, 7, ("4398046511104," + std::to_string(-i)).c_str(), nullptr);
        worksheet_write_string(sheet, row, 8, ("1.5," + std::to_string(i % 100) + ".25").c_str(), nullptr);
        // Rows where i is a multiple of 3 get the mixed-case list with an entry that is no boolean
        // word; the others get the plain one.
        worksheet_write_string(sheet, row, 9, i % 3 ? "true,false" : "False,TRUE,x", nullptr);
    }
    // Closing is what finishes the file on disk, so it must come before any converter runs.
    workbook_close(workbook);
}

using bench_support::ChildRun;
using bench_support::RunChild;

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench-xlsx-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path book = folder / "Bench.xlsx";
    MakeWorkbook(book);

    // The best of three runs of ours; the reference is run once (it takes many seconds).
    ChildRun ours;
    for (int run = 0; run < 3; ++run) {
        const ChildRun child =
            RunChild({EXCEL2JSON_PATH, book.string(), "--json-dir", (folder / "ours").string()});
        // The whole result is replaced, so the status and peak memory printed later belong to the
        // fastest run.
        if (run == 0 || child.seconds < ours.seconds) {
            ours = child;
        }
    }
    const ChildRun reference =
        RunChild({REFERENCE_PYTHON, REFERENCE_SCRIPT, book.string(), (folder / "reference.json").string()});
    // The three runs share one output folder, so this reads what they left there together.
    const std::string ourJson = Slurp(folder / "ours" / "Bench.json");
    const std::string referenceJson = Slurp(folder / "reference.json");
    const double jsonMiB = static_cast<double>(ourJson.size()) / (1 << 20);
    const double peakMiB = static_cast<double>(ours.peakKiB) / 1024;

    std::printf("workbook: %d rows x 10 columns, %.1f MiB\n", kRows,
                static_cast<double>(std::filesystem::file_size(book)) / (1 << 20));
    std::printf("excel2json: %.3f s (status %d), peak RSS %.1f MiB, JSON %.1f MiB (%.2fx the JSON)\n",
                ours.seconds, ours.status, peakMiB, jsonMiB, peakMiB / jsonMiB);
    std::printf("openpyxl:   %.3f s (status %d), peak RSS %.1f MiB\n", reference.seconds, reference.status,
                static_cast<double>(reference.peakKiB) / 1024);
    // Two missing outputs would also compare equal, hence the test for emptiness.
    std::printf("speed-up: %.1fx; JSON identical: %s\n", reference.seconds / ours.seconds,
                ourJson == referenceJson && !ourJson.empty() ? "yes" : "NO");
    // Setting the variable to anything, even an empty value, keeps the workbook and both outputs
    // for inspection.
    if (!std::getenv("BENCH_XLSX_KEEP")) {
        std::filesystem::remove_all(folder);
    }
    // Speed and memory are only printed; the exit code depends on both statuses and on
    // byte-for-byte equality.
    return ours.status == 0 && reference.status == 0 && ourJson == referenceJson ? 0 : 1;
}
