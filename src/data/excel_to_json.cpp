#include "src/data/excel_to_json.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/log/log.h"
#include "engine/xlsx/workbook.h"
#include "src/data/excel_value.h"
#include "src/data/io_extend.h"
#include "src/data/replacing_file.h"
#include "src/data/sheet_cells.h"
#include "src/data/sheet_records.h"

namespace VellFramework {
namespace {

// Rows one thread lays out at a time: large enough to pay for the thread, small enough to bound memory,
// whose text is held until the round is written.
constexpr int kChunkRows = 4096;
constexpr std::size_t kChunkBytes = std::size_t{4} << 20;

int ChunkRows(std::size_t bytesPerRow) {
    return static_cast<int>(
        std::clamp<std::size_t>(kChunkBytes / std::max<std::size_t>(bytesPerRow, 1), 1, kChunkRows));
}

// The JSON text of a sheet, written as its records arrive in row order: one record is the whole
// document, more make an array. The first record is held until a second one decides which.
class SheetJson {
public:
    explicit SheetJson(ReplacingFile* file) : file_(file) {}

    void Add(const RecordRun& run) {
        if (run.records == 0) {
            return;
        }
        if (count_ == 0 && run.records == 1) {
            first_ = run.text;
        } else if (count_ == 0) {
            Write("[\n  ");
            Write(run.text);
        } else if (count_ == 1) {
            Write("[\n  ");
            Write(first_);
            Write(",\n  ");
            Write(run.text);
            first_.clear();
        } else {
            Write(",\n  ");
            Write(run.text);
        }
        count_ += run.records;
    }
    int Count() const { return count_; }
    void Finish() { Write(count_ == 1 ? OneLevelOut(first_) : std::string("\n]")); }

private:
    void Write(std::string_view text) {
        if (file_) {
            file_->Write(text);
        }
    }

    ReplacingFile* file_;
    int count_ = 0;
    std::string first_;
};

// Lays out the chunks of `rows` rows of one round, the first on this thread and each other on a helper.
void LayOutRound(const std::vector<RecordField>& fields, const engine::xlsx::Sheet& sheet, int first,
                 int rows, std::vector<RecordRun>& runs, JsonBudget& budget) {
    const int last = sheet.LastRow() + 1;
    const auto chunk = [&](std::size_t index) {
        const int begin = first + static_cast<int>(index) * rows;
        // Laid out in a run of the thread's own, not in one beside the others' runs: their cache lines would
        // go back and forth on every append. Its buffer is reused, so that no thread waits on the memory
        // mapping of another.
        RecordRun run = std::move(runs[index]);
        run.text.clear();
        run.records = 0;
        run.blankRow = 0;
        AppendRecords(fields, sheet, begin, std::min(begin + rows, last), run, budget);
        runs[index] = std::move(run);
    };
    std::vector<std::exception_ptr> failures(runs.size());
    {
        std::vector<std::jthread> helpers;
        for (std::size_t index = 1; index < runs.size(); ++index) {
            if (first + static_cast<int>(index) * rows >= last) {
                chunk(index);  // no rows: not worth a thread
                continue;
            }
            helpers.emplace_back([&chunk, &failures, index] {
                try {
                    chunk(index);
                } catch (...) {
                    failures[index] = std::current_exception();
                }
            });
        }
        chunk(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

// Converts one sheet into `file` (null: the records are only counted); gives the number of records.
int ConvertSheet(const engine::xlsx::Sheet& sheet, ReplacingFile* file, unsigned threads,
                 JsonBudget& budget) {
    std::vector<ExcelColumnNode>& columns = ExcelToJson::list_Entry;
    columns.clear();
    const int lastRow = sheet.LastRow();
    const int lastColumn = sheet.LastColumn();
    engine::Log(sheet.Name());

    for (int column = 1; column <= lastColumn; ++column) {
        const std::string name(sheet.CellText(2, column));
        if (name.empty()) {
            break;
        }
        if (!IsValidUtf8(name)) {
            Refuse(sheet, "cell " + engine::xlsx::CellReference(2, column),
                   "a field name that is not valid UTF-8");
        }
        columns.push_back(
            ExcelColumnNode{column, std::string(sheet.CellText(1, column)), name, name.starts_with("~")});
    }
    const std::vector<RecordField> fields = RecordFields(columns);
    // An unknown type logs a line per cell, in row order: only one thread may lay those rows out.
    const bool logs = std::any_of(fields.begin(), fields.end(),
                                  [](const RecordField& field) { return field.type == ExcelType::Unknown; });
    std::vector<RecordRun> runs(logs ? 1 : std::max(threads, 1u));

    // A list is never empty, so with a list column every row to the last is a record: a used range that
    // would make too much is refused before any of it is made.
    const std::size_t minimalRecord = MinimalRecordBytes(fields);
    const bool everyRowARecord = std::any_of(fields.begin(), fields.end(),
                                             [](const RecordField& field) { return IsList(field.type); });
    if (everyRowARecord && lastRow >= 3 &&
        static_cast<std::size_t>(lastRow - 2) > budget.Left() / minimalRecord) {
        Refuse(sheet, "rows 3 to " + std::to_string(lastRow),
               std::to_string(fields.size()) + " columns in every row make more than the " +
                   ByteCount(budget.Limit()) + " of JSON one workbook may make");
    }

    SheetJson json(file);
    bool ended = false;
    int rows = ChunkRows(minimalRecord);
    for (int first = 3; first <= lastRow && !ended;) {
        LayOutRound(fields, sheet, first, rows, runs, budget);
        first += static_cast<int>(runs.size()) * rows;
        // The next round's chunks are sized by the records of this one.
        std::size_t bytes = 0;
        int records = 0;
        for (const RecordRun& run : runs) {
            bytes += run.text.size();
            records += run.records;
        }
        rows = ChunkRows(records > 0 ? std::max(bytes / static_cast<std::size_t>(records), minimalRecord)
                                     : minimalRecord);
        for (const RecordRun& run : runs) {
            json.Add(run);
            if (run.blankRow > 0) {
                engine::Log("第" + std::to_string(run.blankRow) + "行没有数据，结束");
                ended = true;
                break;
            }
        }
    }
    if (json.Count() > 0) {
        json.Finish();
    }
    return json.Count();
}

std::size_t SheetIndex(const engine::xlsx::Workbook& workbook, const std::string& name) {
    const std::vector<std::string>& names = workbook.SheetNames();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) {
        return static_cast<std::size_t>(found - names.begin());
    }
    std::string listed;
    for (const std::string& each : names) {
        listed += (listed.empty() ? "" : ", ") + each;
    }
    throw MissingSheetError("the workbook has no sheet \"" + name +
                            "\" (its sheets: " + (listed.empty() ? std::string("none") : listed) + ")");
}

void Commit(ReplacingFile& file, const std::string& destination) {
    try {
        file.Commit();
    } catch (const std::exception& failure) {
        IOExtend::ReportWriteFailure(destination, failure);
        throw;
    }
}

}  // namespace

void ExcelToJson::ExcelToJsonConvertor(const std::string& excelPath, const std::string& jsonPath,
                                       const std::string& scriptPath, bool isCreatJson, bool isCreatScript,
                                       const std::optional<std::string>& jsonFileName) {
    ExcelToJsonConvertor(excelPath, jsonPath, scriptPath, isCreatJson, isCreatScript, jsonFileName, 1);
}

void ExcelToJson::ExcelToJsonConvertor(const std::string& excelPath, const std::string& jsonPath,
                                       const std::string& scriptPath, bool isCreatJson, bool isCreatScript,
                                       const std::optional<std::string>& jsonFileName, unsigned threads,
                                       std::size_t maxJsonBytes) {
    ConversionOptions options;
    options.threads = threads;
    options.maxJsonBytes = maxJsonBytes;
    ExcelToJsonConvertor(excelPath, jsonPath, scriptPath, isCreatJson, isCreatScript, jsonFileName, options);
}

void ExcelToJson::ExcelToJsonConvertor(const std::string& excelPath, const std::string& jsonPath,
                                       const std::string& scriptPath, bool isCreatJson, bool isCreatScript,
                                       const std::optional<std::string>& jsonFileName,
                                       const ConversionOptions& options) {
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
    std::vector<std::size_t> indices;
    if (options.sheet) {
        indices.push_back(SheetIndex(workbook, *options.sheet));
    } else {
        const std::vector<std::string>& names = workbook.SheetNames();
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (names[index].starts_with("~")) {
                engine::Log("[<color='green'>" + names[index] +
                            "</color>] The sheet was ignored because of ~");
                break;
            }
            indices.push_back(index);
        }
    }
    bool converted = false;
    JsonBudget budget(options.maxJsonBytes);
    std::unique_ptr<ReplacingFile> kept;
    std::string keptCells;
    std::vector<ExcelColumnNode> keptColumns;
    for (const std::size_t index : indices) {
        const engine::xlsx::Sheet sheet = workbook.LoadSheet(index, options.threads > 1);
        std::unique_ptr<ReplacingFile> file;
        int records = 0;
        try {
            file = isCreatJson ? std::make_unique<ReplacingFile>(jsonFile) : nullptr;
            records = ConvertSheet(sheet, file.get(), options.threads, budget);
        } catch (const ConversionError&) {
            throw;
        } catch (const std::exception& failure) {
            IOExtend::ReportWriteFailure(jsonFile, failure);
            throw;
        }
        if (records == 0) {
            break;
        }
        converted = true;
        kept = std::move(file);
        keptColumns = list_Entry;
        if (options.cells) {
            keptCells = SheetCellsJson(sheet, RecordFields(list_Entry), records);
        }
    }
    if (!converted) {
        return;
    }
    // The cells are written out before the JSON replaces its destination: both files or neither.
    std::unique_ptr<ReplacingFile> cells;
    const std::string cellsFile = (std::filesystem::path(jsonPath) / (outputName + ".cells.json")).string();
    if (options.cells) {
        try {
            cells = std::make_unique<ReplacingFile>(cellsFile);
            cells->Write(keptCells);
        } catch (const std::exception& failure) {
            IOExtend::ReportWriteFailure(cellsFile, failure);
            throw;
        }
    }
    if (kept) {
        Commit(*kept, jsonFile);
    }
    if (cells) {
        Commit(*cells, cellsFile);
    }
    if (isCreatScript) {
        CreatScripts(keptColumns, scriptPath + "/" + outputName + std::string(kScriptExtension));
    }
}

void ExcelToJson::WriteJson(const std::string& path, const std::string& name, const std::string& data) {
    IOExtend::WriteOrCreat((std::filesystem::path(path) / (name + ".json")).string(), ParseToJson(data));
}

}  // namespace VellFramework
