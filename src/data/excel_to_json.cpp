#include "src/data/excel_to_json.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/log/log.h"
#include "engine/xlsx/workbook.h"
#include "src/data/excel_value.h"
#include "src/data/io_extend.h"
#include "src/data/json_layout.h"
#include "src/data/replacing_file.h"

namespace VellFramework {
namespace {

constexpr std::size_t kFlushSize = 1u << 20;

// The laid-out JSON of one sheet, written record by record: one record gives an object, more an array.
// `file` may be null when only the records are counted.
class SheetJson {
public:
    explicit SheetJson(ReplacingFile* file) : file_(file) {}

    void Add(std::string_view record) {
        ++count_;
        if (count_ == 1) {
            first_ = record;
            return;
        }
        if (count_ == 2) {
            Feed("[");
            Feed(first_);
            first_.clear();
        }
        Feed(",");
        Feed(record);
    }
    int Count() const { return count_; }
    void Finish() {
        if (count_ == 1) {
            Feed(first_);
        } else {
            Feed("]");
        }
        Flush();
    }

private:
    void Feed(std::string_view compact) {
        if (!file_) {
            return;
        }
        layout_.Feed(compact, pending_);
        if (pending_.size() >= kFlushSize) {
            Flush();
        }
    }
    void Flush() {
        if (file_) {
            file_->Write(pending_);
        }
        pending_.clear();
    }

    ReplacingFile* file_;
    int count_ = 0;
    std::string first_;
    std::string pending_;
    JsonLayout layout_;
};

// A column that goes into the records: the leftmost of its name and not ignored.
struct Field {
    const ExcelColumnNode* node;
    ExcelType type;
    std::string key;  // "name": as JSON
};

std::vector<Field> RecordFields(const std::vector<ExcelColumnNode>& columns) {
    std::vector<Field> fields;
    for (const ExcelColumnNode& node : columns) {
        const bool repeated = std::any_of(fields.begin(), fields.end(), [&node](const Field& field) {
            return field.node->columnName == node.columnName;
        });
        if (node.isIgnored || repeated) {
            continue;
        }
        std::string key;
        AppendJsonString(node.columnName, key);
        fields.push_back(Field{&node, ExcelTypeOf(node.columnType), key + ":"});
    }
    return fields;
}

// Converts one sheet into `file`; false when it holds no record.
bool ConvertSheet(const engine::xlsx::Sheet& sheet, ReplacingFile* file) {
    std::vector<ExcelColumnNode>& columns = ExcelToJson::list_Entry;
    columns.clear();
    const int lastRow = sheet.LastRow();
    const int lastColumn = sheet.LastColumn();
    engine::Log(sheet.Name());

    for (int column = 1; column <= lastColumn; ++column) {
        const std::string& name = sheet.CellText(2, column);
        if (name.empty()) {
            break;
        }
        columns.push_back(ExcelColumnNode{column, sheet.CellText(1, column), name, name.starts_with("~")});
    }
    const std::vector<Field> fields = RecordFields(columns);

    SheetJson json(file);
    std::string record;
    for (int row = 3; row <= lastRow; ++row) {
        record.assign("{");
        bool allEmpty = true;
        for (const Field& field : fields) {
            if (record.size() > 1) {
                record += ',';
            }
            record += field.key;
            allEmpty &= AppendExcelValue(field.type, field.node->columnType,
                                         sheet.CellText(row, field.node->column), record);
        }
        record += '}';
        if (allEmpty) {
            engine::Log("第" + std::to_string(row) + "行没有数据，结束");
            break;
        }
        json.Add(record);
    }
    if (json.Count() == 0) {
        return false;
    }
    json.Finish();
    return true;
}

}  // namespace

void ExcelToJson::ExcelToJsonConvertor(const std::string& excelPath, const std::string& jsonPath,
                                       const std::string& scriptPath, bool isCreatJson, bool isCreatScript,
                                       const std::optional<std::string>& jsonFileName) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(excelPath, error)) {
        engine::LogError("Not File: " + std::filesystem::absolute(excelPath, error).string());
        return;
    }
    const engine::xlsx::Workbook workbook = engine::xlsx::Workbook::Open(excelPath);
    const std::string outputName =
        jsonFileName ? *jsonFileName : std::filesystem::path(excelPath).stem().string();

    // Every converted sheet writes the same files, so only the last one is kept. Each sheet's JSON goes to
    // a file beside the destination that replaces it only once every sheet to convert has been read, so
    // a broken sheet leaves no partial output.
    const std::string jsonFile = (std::filesystem::path(jsonPath) / (outputName + ".json")).string();
    bool converted = false;
    std::unique_ptr<ReplacingFile> kept;
    std::vector<ExcelColumnNode> keptColumns;
    const std::vector<std::string>& names = workbook.SheetNames();
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index].starts_with("~")) {
            engine::Log("[<color='green'>" + names[index] + "</color>] The sheet was ignored because of ~");
            break;
        }
        const engine::xlsx::Sheet sheet = workbook.LoadSheet(index);
        std::unique_ptr<ReplacingFile> file;
        try {
            file = isCreatJson ? std::make_unique<ReplacingFile>(jsonFile) : nullptr;
            if (!ConvertSheet(sheet, file.get())) {
                break;
            }
        } catch (const std::exception& failure) {
            IOExtend::ReportWriteFailure(jsonFile, failure);
            throw;
        }
        converted = true;
        kept = std::move(file);
        keptColumns = list_Entry;
    }
    if (!converted) {
        return;
    }
    if (kept) {
        try {
            kept->Commit();
        } catch (const std::exception& failure) {
            IOExtend::ReportWriteFailure(jsonFile, failure);
            throw;
        }
    }
    if (isCreatScript) {
        CreatScripts(keptColumns, scriptPath + "/" + outputName + std::string(kScriptExtension));
    }
}

void ExcelToJson::WriteJson(const std::string& path, const std::string& name, const std::string& data) {
    IOExtend::WriteOrCreat((std::filesystem::path(path) / (name + ".json")).string(), ParseToJson(data));
}

}  // namespace VellFramework
