// The whole converter on workbooks whose XML parts come from the fuzzer. The input is the parts separated
// by the byte 0x1E: the workbook, its relationships, the shared strings, then one sheet per part (an empty
// part is left out of the archive). They are packed into a valid archive, so the fuzzing reaches past the
// zip layer, and converted to JSON and a record script on one thread and on several: both must refuse the
// same workbooks and write the same files, and the JSON written must parse.
#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/xlsx/workbook.h"
#include "src/data/excel_to_json.h"
#include "tests/fuzz/support/memory_file.h"
#include "tests/fuzz/support/require.h"

namespace {

using fuzz_support::Require;

constexpr char kPartSeparator = '\x1e';
constexpr std::size_t kMaxSheets = 8;

std::vector<std::string_view> SplitParts(std::string_view input) {
    std::vector<std::string_view> parts;
    while (parts.size() < 3 + kMaxSheets) {
        const std::size_t end = input.find(kPartSeparator);
        parts.push_back(input.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        input.remove_prefix(end + 1);
    }
    return parts;
}

// The parts as the members of a zip archive, built in memory.
std::string PackWorkbook(const std::vector<std::string_view>& parts) {
    std::vector<std::string> names = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                      "xl/sharedStrings.xml"};
    for (std::size_t sheet = 1; names.size() < parts.size(); ++sheet) {
        names.push_back("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    Require(buffer != nullptr, "cannot make an archive buffer");
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    Require(archive != nullptr, "cannot open the archive buffer");
    zip_source_keep(buffer);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty()) {
            continue;
        }
        zip_source_t* member = zip_source_buffer(archive, parts[i].data(), parts[i].size(), 0);
        const zip_int64_t index = member ? zip_file_add(archive, names[i].c_str(), member, 0) : -1;
        // Stored as they are: compressing every part of every input would cost more than converting it.
        Require(index >= 0 &&
                    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0,
                "cannot add a part to the archive");
    }
    Require(zip_close(archive) == 0, "cannot write the archive");
    zip_stat_t stat;
    zip_stat_init(&stat);
    std::string bytes;
    if (zip_source_stat(buffer, &stat) == 0 && stat.size > 0) {
        bytes.resize(stat.size);
        Require(zip_source_open(buffer) == 0 &&
                    zip_source_read(buffer, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size),
                "cannot read the archive back");
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class Outcome { Written, Unreadable, Refused };

struct Conversion {
    Outcome outcome = Outcome::Written;
    std::string json;
    std::string script;
};

// A folder of this process beside the fuzzer's working folder, emptied before each conversion.
class OutputFolder {
public:
    OutputFolder()
        : path_(std::filesystem::current_path() / ("converter-output-" + std::to_string(::getpid()))) {}
    ~OutputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Fresh() {
        std::filesystem::create_directories(path_);
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            std::filesystem::remove_all(entry.path());
        }
        return path_;
    }

private:
    std::filesystem::path path_;
};

Conversion Convert(const std::string& workbook, unsigned threads) {
    static OutputFolder folder;
    const std::filesystem::path& out = folder.Fresh();
    Conversion result;
    try {
        VellFramework::ExcelToJson::ExcelToJsonConvertor(workbook, out.string(), out.string(), true, true,
                                                         "Book", threads);
    } catch (const engine::xlsx::WorkbookError&) {
        result.outcome = Outcome::Unreadable;
    } catch (const VellFramework::ConversionError&) {
        result.outcome = Outcome::Refused;
    }
    if (result.outcome != Outcome::Written) {
        Require(std::filesystem::is_empty(out), "a refused workbook left output behind");
    }
    result.json = Slurp(out / "Book.json");
    result.script = Slurp(out / "Book.h");
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Logger::Instance().SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts = SplitParts({reinterpret_cast<const char*>(data), size});
    const std::string bytes = PackWorkbook(parts);
    const fuzz_support::MemoryFile file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const Conversion alone = Convert(file.Path(), 1);
    const Conversion several = Convert(file.Path(), 4);
    Require(alone.outcome == several.outcome, "one thread and several disagree on refusing the workbook");
    Require(alone.json == several.json, "one thread and several wrote different JSON");
    Require(alone.script == several.script, "one thread and several wrote different record scripts");
    if (!alone.json.empty()) {
        const std::string_view mark = "\xEF\xBB\xBF";
        const std::string_view json =
            std::string_view(alone.json).substr(alone.json.starts_with(mark) ? mark.size() : 0);
        Require(nlohmann::json::accept(json), "the converter wrote JSON that does not parse");
    }
    return 0;
}
