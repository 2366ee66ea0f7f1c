/*
 * Turns sheet rows into JSON records laid out as members of a list. RecordFields picks the columns
 * and prepares their keys once; AppendRecords then adds row after row to a RecordRun until the
 * range ends or a blank row stops it. Each record is charged to a JsonBudget, whose atomic counter
 * lets several runs draw on the same allowance. A cell or size that cannot be accepted ends in a
 * ConversionError naming the sheet and the place.
 */
#include "src/data/sheet_records.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "src/data/excel_to_json.h"

namespace VellFramework {
namespace {

std::string Indent(int depth) {
    return std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

// One record laid out at `depth` as ParseToJson lays out its compact text.
class RecordLayout {
public:
    // The pieces are built once per depth. At depth 1 a record opens with a brace, a line break
    // and four spaces, and closes with a line break, two spaces and a brace.
    explicit RecordLayout(int depth)
        : open_("{\n" + Indent(depth + 1)),
          separator_(",\n" + Indent(depth + 1)),
          close_("\n" + Indent(depth) + "}"),
          lists_(ListLayout::Indented(depth + 1)) {}

    // Appends the record of row `row`; true when all its values are empty. Refuses a record that grows
    // past `limit` bytes, and a cell that cannot be written.
    bool Append(const std::vector<RecordField>& fields, const engine::xlsx::Sheet& sheet, int row,
                std::size_t limit, const JsonBudget& budget, std::string& out) const {
        const engine::xlsx::Sheet::RowCells cells = sheet.Row(row);
        const std::size_t start = out.size();
        bool allEmpty = true;
        out += open_;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const RecordField& field = fields[i];
            if (i > 0) {
                out += separator_;
            }
            out += field.key;
            const int column = field.node->column;
            try {
                // The compound &= calls AppendExcelValue for every field; a short-circuiting &&
                // would leave out the values after the first non-empty one.
                allEmpty &=
                    AppendExcelValue(field.type, field.node->columnType, cells.CellText(column), out, lists_);
            } catch (const CellRefused& refused) {
                Refuse(sheet, "cell " + engine::xlsx::CellReference(row, column), refused.what());
            }
            // Checked after each field, so an oversized row stops early instead of being built to
            // its end. The closing piece is not counted here; Take in AppendRecords charges the
            // full size.
            if (out.size() - start > limit) {
                RefuseSize(sheet, row, budget);
            }
        }
        out += close_;
        return allEmpty;
    }

    std::size_t MinimalBytes(const std::vector<RecordField>& fields) const {
        // Every value takes at least one character.
        std::size_t bytes = open_.size() + close_.size() + 4;
        for (const RecordField& field : fields) {
            bytes += separator_.size() + field.key.size() + 1;
        }
        return bytes;
    }

    [[noreturn]] static void RefuseSize(const engine::xlsx::Sheet& sheet, int row, const JsonBudget& budget) {
        Refuse(sheet, "row " + std::to_string(row),
               "the JSON grows past " + ByteCount(budget.Limit()) + ", more than one workbook may make");
    }

private:
    std::string open_;
    std::string separator_;
    std::string close_;
    ListLayout lists_;
};

}  // namespace

std::vector<RecordField> RecordFields(const std::vector<ExcelColumnNode>& columns) {
    std::vector<RecordField> fields;
    // Looked up, not compared with every field before: a header out to the last column has 16,384 names.
    std::unordered_set<std::string_view> names;
    for (const ExcelColumnNode& node : columns) {
        // The first used column of a name wins: id, name, id gives two fields. An ignored column
        // does not reserve its name, since insert is not reached for it.
        if (node.isIgnored || !names.insert(node.columnName).second) {
            continue;
        }
        std::string key;
        AppendJsonString(node.columnName, key);
        // The field points into `columns`, so that vector must outlive the fields and must not be
        // reallocated.
        fields.push_back(RecordField{&node, ExcelTypeOf(node.columnType), key + ":"});
    }
    return fields;
}

namespace {

const RecordLayout& MemberLayout() {
    // Built on the first call and shared from then on; Append is const and leaves it unchanged.
    static const RecordLayout layout(1);
    return layout;
}

}  // namespace

bool JsonBudget::Take(std::size_t bytes) {
    std::size_t left = left_.load(std::memory_order_relaxed);
    do {
        if (bytes > left) {
            return false;
        }
    } while (!left_.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed));
    return true;
}

void Refuse(const engine::xlsx::Sheet& sheet, const std::string& place, const std::string& reason) {
    throw ConversionError("sheet " + sheet.Name() + ", " + place + ": " + reason);
}

std::string ByteCount(std::size_t bytes) {
    constexpr std::size_t kMiB = 1u << 20;
    // 3145728 reads "3 MiB", 1500 reads "1500 bytes" and 0 reads "0 bytes".
    return bytes % kMiB == 0 && bytes > 0 ? std::to_string(bytes / kMiB) + " MiB"
                                          : std::to_string(bytes) + " bytes";
}

std::size_t MinimalRecordBytes(const std::vector<RecordField>& fields) {
    return MemberLayout().MinimalBytes(fields);
}

void AppendRecords(const std::vector<RecordField>& fields, const engine::xlsx::Sheet& sheet, int first,
                   int last, RecordRun& run, JsonBudget& budget) {
    const RecordLayout& layout = MemberLayout();
    for (int row = first; row < last; ++row) {
        // Taken before the separator, so that cutting back to it also removes the comma written
        // for a blank row.
        const std::size_t mark = run.text.size();
        if (run.records > 0) {
            run.text += ",\n  ";
        }
        // Left is only a snapshot that other takers may shrink meanwhile; Take below makes the
        // binding check.
        if (layout.Append(fields, sheet, row, budget.Left(), budget, run.text)) {
            run.text.resize(mark);
            // Tells the caller where the run ended; the rows after it are not read. With no fields
            // at all, the first row already counts as blank.
            run.blankRow = row;
            return;
        }
        if (!budget.Take(run.text.size() - mark)) {
            RecordLayout::RefuseSize(sheet, row, budget);
        }
        ++run.records;
    }
}

std::string OneLevelOut(std::string_view record) {
    // Texts hold no raw line feed, so each one starts a line, indented two spaces more than at depth 0.
    std::string out;
    out.reserve(record.size());
    for (std::size_t at = 0; at < record.size(); ++at) {
        out += record[at];
        if (record[at] == '\n') {
            // With the loop's own step this skips the two characters after the line feed, so a
            // closing brace behind two spaces moves to column 0. The record must therefore be laid
            // out at depth 1 or deeper.
            at += 2;
        }
    }
    return out;
}

}  // namespace VellFramework
