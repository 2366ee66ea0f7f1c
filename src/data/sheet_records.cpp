#include "src/data/sheet_records.h"

#include <algorithm>

namespace VellFramework {
namespace {

std::string Indent(int depth) {
    return std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

// One record laid out at `depth` as ParseToJson lays out its compact text.
class RecordLayout {
public:
    explicit RecordLayout(int depth)
        : open_("{\n" + Indent(depth + 1)),
          separator_(",\n" + Indent(depth + 1)),
          close_("\n" + Indent(depth) + "}"),
          lists_(ListLayout::Indented(depth + 1)) {}

    // Appends the record of `cells`; true when all its values are empty.
    bool Append(const std::vector<RecordField>& fields, const engine::xlsx::Sheet::RowCells& cells,
                std::string& out) const {
        bool allEmpty = true;
        out += open_;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const RecordField& field = fields[i];
            if (i > 0) {
                out += separator_;
            }
            out += field.key;
            allEmpty &= AppendExcelValue(field.type, field.node->columnType,
                                         cells.CellText(field.node->column), out, lists_);
        }
        out += close_;
        return allEmpty;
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
    for (const ExcelColumnNode& node : columns) {
        const bool repeated = std::any_of(fields.begin(), fields.end(), [&node](const RecordField& field) {
            return field.node->columnName == node.columnName;
        });
        if (node.isIgnored || repeated) {
            continue;
        }
        std::string key;
        AppendJsonString(node.columnName, key);
        fields.push_back(RecordField{&node, ExcelTypeOf(node.columnType), key + ":"});
    }
    return fields;
}

void AppendRecords(const std::vector<RecordField>& fields, const engine::xlsx::Sheet& sheet, int first,
                   int last, RecordRun& run) {
    static const RecordLayout kLayout(1);
    for (int row = first; row < last; ++row) {
        const std::size_t mark = run.text.size();
        if (run.records > 0) {
            run.text += ",\n  ";
        }
        if (kLayout.Append(fields, sheet.Row(row), run.text)) {
            run.text.resize(mark);
            run.blankRow = row;
            return;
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
            at += 2;
        }
    }
    return out;
}

}  // namespace VellFramework
