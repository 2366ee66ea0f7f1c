/*
 * Builds xlsx files on disk from plain C++ values, so that a test states its cells and gets a real
 * workbook to read. WriteWorkbook walks sheets, rows and cells in order and hands each value to
 * libxlsxwriter by the type the variant holds. RewriteMember treats a finished workbook as a zip
 * archive and uses libzip to make a second file in which one part differs or is gone. Both throw
 * std::runtime_error when the closing step fails.
 */
#pragma once

#include <xlsxwriter.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace test_support {

struct Formula {
    std::string expression;
    // libxlsxwriter does not calculate formulas, so this number is stored as the result a reader
    // finds beside the expression.
    double cached = 0;
};
struct FormulaText {
    std::string expression;
    std::string cached;
};
// An absent cell, a text, a number, a boolean or a formula with its cached value.
using CellValue = std::variant<std::monostate, std::string, double, bool, Formula, FormulaText>;

struct SheetContent {
    std::string name;
    std::vector<std::vector<CellValue>> rows;  // rows from 1, cells from column 1
};

// Writes a workbook. `inlineStrings` stores texts in the cells instead of the shared-string table.
inline void WriteWorkbook(const std::filesystem::path& file, const std::vector<SheetContent>& sheets,
                          bool inlineStrings = false) {
    lxw_workbook_options options{};
    // In this mode libxlsxwriter writes strings in place and flushes a row once a later one
    // begins, so cells must be written in row order, as the loops below do.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
    for (const SheetContent& sheet : sheets) {
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const CellValue& cell = sheet.rows[r][c];
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                // A std::monostate matches no branch, so its position stays without a cell.
                if (const auto* text = std::get_if<std::string>(&cell)) {
                    worksheet_write_string(worksheet, row, col, text->c_str(), nullptr);
                } else if (const auto* number = std::get_if<double>(&cell)) {
                    worksheet_write_number(worksheet, row, col, *number, nullptr);
                } else if (const auto* flag = std::get_if<bool>(&cell)) {
                    worksheet_write_boolean(worksheet, row, col, *flag ? 1 : 0, nullptr);
                } else if (const auto* formula = std::get_if<Formula>(&cell)) {
                    worksheet_write_formula_num(worksheet, row, col, formula->expression.c_str(), nullptr,
                                                formula->cached);
                } else if (const auto* formulaText = std::get_if<FormulaText>(&cell)) {
                    worksheet_write_formula_str(worksheet, row, col, formulaText->expression.c_str(), nullptr,
                                                formulaText->cached.c_str());
                }
            }
        }
    }
    // The xlsx file is put together and the workbook freed here; the calls above only hand over
    // the content.
    if (workbook_close(workbook) != LXW_NO_ERROR) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Copies `from` to `to` with one member replaced (or removed when `content` is null).
inline void RewriteMember(const std::filesystem::path& from, const std::filesystem::path& to,
                          const std::string& member, const std::string* content) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    int error = 0;
    zip_t* archive = zip_open(to.c_str(), 0, &error);
    if (!archive) {
        throw std::runtime_error("cannot open " + to.string());
    }
    const zip_int64_t index = zip_name_locate(archive, member.c_str(), 0);
    if (!content) {
        zip_delete(archive, static_cast<zip_uint64_t>(index));
    } else {
        // The last argument 0 leaves the bytes with the caller, and libzip reads them only in
        // zip_close, so the string must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, content->data(), content->size(), 0);
        zip_file_add(archive, member.c_str(), source, ZIP_FL_OVERWRITE);
    }
    if (zip_close(archive) != 0) {
        throw std::runtime_error("cannot rewrite " + to.string());
    }
}

}  // namespace test_support
