// excel2json against a reference converter written with openpyxl (read-only mode), on a workbook of
// 100,000 rows x 10 columns. Prints both times, the speed ratio, excel2json's peak memory against the
// size of the JSON it wrote (best of three runs), and whether both JSON files are identical.
// Then excel2json on sheets padded with 25, 50 and 100 MB of blanks between and inside the rows: the time
// per MB must stay within 1.5 times from the smallest to the largest.
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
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

// The fastest of three runs of `arguments`.
ChildRun FastestOfThree(const std::vector<std::string>& arguments, bool quiet = false) {
    ChildRun best;
    for (int run = 0; run < 3; ++run) {
        const ChildRun child = RunChild(arguments, quiet);
        if (run == 0 || child.seconds < best.seconds) {
            best = child;
        }
    }
    return best;
}

// Blanks of all four kinds, from a fixed seed, so that they compress only some four to one (a part of
// plain spaces would be refused as a zip bomb).
std::string Blanks(std::size_t size, std::uint32_t& seed) {
    std::string blanks(size, ' ');
    for (char& c : blanks) {
        seed = seed * 1664525u + 1013904223u;
        c = " \t\r\n"[seed >> 30];
    }
    return blanks;
}

// A one-sheet workbook of ten records whose sheet part carries `megabytes` MB of blanks: a third between
// two rows, a third inside a row, a third after the last row.
bool MakePaddedWorkbook(const std::filesystem::path& file, int megabytes) {
    std::uint32_t seed = 7;
    const std::size_t third = (static_cast<std::size_t>(megabytes) << 20) / 3;
    std::string sheet =
        "<?xml version=\"1.0\"?><worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>int</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>id</t></is></c></row>";
    for (int row = 3; row < 13; ++row) {
        const std::string r = std::to_string(row);
        if (row == 5) {
            sheet += Blanks(third, seed);
        }
        sheet += "<row r=\"" + r + "\">" + (row == 8 ? Blanks(third, seed) : "") + "<c r=\"A" + r + "\"><v>" +
                 r + "</v></c></row>";
    }
    sheet += Blanks(third, seed) + "</sheetData></worksheet>";
    const std::string types =
        "<?xml version=\"1.0\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    const std::string workbook =
        "<?xml version=\"1.0\"?><workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const std::string relations =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        return false;
    }
    const std::pair<const char*, const std::string*> members[] = {{"[Content_Types].xml", &types},
                                                                  {"xl/workbook.xml", &workbook},
                                                                  {"xl/_rels/workbook.xml.rels", &relations},
                                                                  {"xl/worksheets/sheet1.xml", &sheet}};
    bool ok = true;
    for (const auto& [name, data] : members) {
        zip_source_t* source = zip_source_buffer(archive, data->data(), data->size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) : -1;
        // The fastest level: the blanks still compress some four to one.
        ok = ok && index >= 0 &&
             zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) == 0;
    }
    return zip_close(archive) == 0 && ok;
}

// excel2json's time per MB of blanks at each size; true when it stays within kFlatWithin.
bool BlanksScaleLinearly(const std::filesystem::path& folder) {
    constexpr double kFlatWithin = 1.5;
    std::vector<double> perMB;
    for (const int megabytes : {25, 50, 100}) {
        const std::filesystem::path book = folder / ("Blanks" + std::to_string(megabytes) + ".xlsx");
        if (!MakePaddedWorkbook(book, megabytes)) {
            std::printf("blanks: cannot write %s\n", book.c_str());
            return false;
        }
        const ChildRun best = FastestOfThree(
            {EXCEL2JSON_PATH, book.string(), "--json-dir", (folder / "blanks").string()}, true);
        if (best.status != 0) {
            std::printf("blanks: excel2json failed on %d MB (status %d)\n", megabytes, best.status);
            return false;
        }
        perMB.push_back(best.seconds / megabytes);
        std::printf("blanks %3d MB: %.3f s, %.2f ms per MB, peak RSS %.1f MiB\n", megabytes, best.seconds,
                    perMB.back() * 1000, static_cast<double>(best.peakKiB) / 1024);
    }
    const auto [least, most] = std::minmax_element(perMB.begin(), perMB.end());
    const double spread = *most / *least;
    std::printf("blanks: time per MB from 25 to 100 MB within %.2fx (target %.1fx): %s\n", spread,
                kFlatWithin, spread <= kFlatWithin ? "ok" : "MISSED");
    return spread <= kFlatWithin;
}

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main() {
    // The lines of this program stay in order with what the converters print on their error stream.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench-xlsx-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path book = folder / "Bench.xlsx";
    MakeWorkbook(book);

    // The best of three runs of ours; the reference is run once (it takes many seconds).
    const ChildRun ours =
        FastestOfThree({EXCEL2JSON_PATH, book.string(), "--json-dir", (folder / "ours").string()});
    const ChildRun reference =
        RunChild({REFERENCE_PYTHON, REFERENCE_SCRIPT, book.string(), (folder / "reference.json").string()});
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
    std::printf("speed-up: %.1fx; JSON identical: %s\n", reference.seconds / ours.seconds,
                ourJson == referenceJson && !ourJson.empty() ? "yes" : "NO");
    const bool linear = BlanksScaleLinearly(folder);
    if (!std::getenv("BENCH_XLSX_KEEP")) {
        std::filesystem::remove_all(folder);
    }
    return ours.status == 0 && reference.status == 0 && ourJson == referenceJson && linear ? 0 : 1;
}
