#include "engine/xlsx/workbook.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <system_error>

#include "engine/xlsx/archive.h"
#include "engine/xlsx/sheet_builder.h"
#include "engine/xlsx/sheet_part_reader.h"
#include "engine/xlsx/xml_part.h"

namespace engine::xlsx {
namespace {

constexpr const char* kWorkbookPart = "xl/workbook.xml";
constexpr const char* kWorkbookRels = "xl/_rels/workbook.xml.rels";

// Local name of an element, without its namespace prefix.
bool Is(const pugi::xml_node node, const char* localName) {
    const char* name = node.name();
    if (std::strcmp(name, localName) == 0) {
        return true;
    }
    const char* colon = std::strchr(name, ':');
    return colon && std::strcmp(colon + 1, localName) == 0;
}

const char* AttributeByLocalName(const pugi::xml_node node, const char* localName) {
    for (const pugi::xml_attribute attribute : node.attributes()) {
        const char* name = attribute.name();
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, localName) == 0 && colon) {
            return attribute.value();
        }
    }
    return "";
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string ResolveTarget(const std::string& target) {
    if (!target.empty() && target.front() == '/') {
        return target.substr(1);
    }
    return "xl/" + target;
}

// Text of a string item: its <t>, or the <t> of each rich run; phonetic runs are left out.
void AppendStringItem(const pugi::xml_node item, std::string& out) {
    for (const pugi::xml_node child : item.children()) {
        if (Is(child, "t")) {
            out += child.child_value();
        } else if (Is(child, "r")) {
            for (const pugi::xml_node run : child.children()) {
                if (Is(run, "t")) {
                    out += run.child_value();
                }
            }
        }
    }
}

void AddRow(const pugi::xml_node row, SheetBuilder& builder, const std::vector<std::string>& sharedStrings,
            const std::string& part) {
    builder.BeginRow(row.attribute("r").as_int(0));
    for (const pugi::xml_node cell : row.children()) {
        if (!Is(cell, "c")) {
            continue;
        }
        const std::string_view type = cell.attribute("t").value();
        std::string text;
        if (type == "inlineStr") {
            for (const pugi::xml_node child : cell.children()) {
                if (Is(child, "is")) {
                    AppendStringItem(child, text);
                }
            }
        } else {
            const char* value = "";
            for (const pugi::xml_node child : cell.children()) {
                if (Is(child, "v")) {
                    value = child.child_value();
                }
            }
            if (type == "s") {
                const std::size_t item = std::strtoul(value, nullptr, 10);
                if (*value == '\0' || item >= sharedStrings.size()) {
                    throw WorkbookError("part " + part + " refers to a shared string that does not exist");
                }
                text = sharedStrings[item];
            } else if (type == "b") {
                text = std::strcmp(value, "1") == 0 ? "True" : "False";
            } else if (type.empty() || type == "n") {
                text = *value ? FormatNumber(value) : std::string();
            } else {
                text = value;  // cached formula text, errors, dates
            }
        }
        builder.AddCell(cell.attribute("r").value(), std::move(text));
    }
}

}  // namespace

std::string FormatNumber(const char* raw) {
    const char* end = raw + std::strlen(raw);
    // Whole numbers of up to 15 digits are already in their shortest form.
    const char* digits = raw + (*raw == '-');
    const auto length = end - digits;
    if (length > 0 && length <= 15 && (*digits != '0' || length == 1) &&
        std::all_of(digits, end, [](char c) { return c >= '0' && c <= '9'; }) &&
        std::strcmp(raw, "-0") != 0) {
        return std::string(raw, end);
    }
    double value = 0;
    const auto [parsed, error] = std::from_chars(raw, end, value);
    if (error != std::errc() || parsed != end) {
        return raw;
    }
    char buffer[64];
    const auto [written, ignored] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written);
}

const std::string& Sheet::CellText(int row, int column) const {
    static const std::string kEmpty;
    if (row < 1 || row > static_cast<int>(rows_.size())) {
        return kEmpty;
    }
    const std::vector<Cell>& cells = rows_[row - 1];
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const Cell& cell, int wanted) { return cell.column < wanted; });
    return it != cells.end() && it->column == column ? it->text : kEmpty;
}

Workbook::Workbook(std::unique_ptr<ZipArchive> archive) : archive_(std::move(archive)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::Open(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw WorkbookError("no such file");
    }
    Workbook workbook(std::make_unique<ZipArchive>(file));

    std::map<std::string, std::string> targets;
    std::string sharedStringsPart;
    {
        std::string buffer = workbook.archive_->Read(kWorkbookRels);
        pugi::xml_document rels;
        ParseXmlPart(rels, buffer, kWorkbookRels);
        for (const pugi::xml_node relation : rels.document_element().children()) {
            const std::string target = ResolveTarget(relation.attribute("Target").value());
            targets[relation.attribute("Id").value()] = target;
            if (EndsWith(relation.attribute("Type").value(), "/sharedStrings")) {
                sharedStringsPart = target;
            }
        }
    }
    {
        std::string buffer = workbook.archive_->Read(kWorkbookPart);
        pugi::xml_document document;
        ParseXmlPart(document, buffer, kWorkbookPart);
        for (const pugi::xml_node section : document.document_element().children()) {
            if (!Is(section, "sheets")) {
                continue;
            }
            for (const pugi::xml_node sheet : section.children()) {
                const auto target = targets.find(AttributeByLocalName(sheet, "id"));
                if (target == targets.end()) {
                    throw WorkbookError(std::string("sheet ") + sheet.attribute("name").value() +
                                        " has no part");
                }
                workbook.sheetNames_.emplace_back(sheet.attribute("name").value());
                workbook.sheetParts_.push_back(target->second);
            }
        }
    }
    if (!sharedStringsPart.empty()) {
        std::string buffer = workbook.archive_->Read(sharedStringsPart);
        pugi::xml_document document;
        ParseXmlPart(document, buffer, sharedStringsPart);
        for (const pugi::xml_node item : document.document_element().children()) {
            if (Is(item, "si")) {
                AppendStringItem(item, workbook.sharedStrings_.emplace_back());
            }
        }
    }
    // Every sheet part must be there before anything is converted.
    for (const std::string& part : workbook.sheetParts_) {
        if (!workbook.archive_->Has(part)) {
            throw WorkbookError("missing part " + part);
        }
    }
    return workbook;
}

Sheet Workbook::LoadSheet(std::size_t index) const {
    const std::string& part = sheetParts_.at(index);
    SheetBuilder builder(sheetNames_[index]);
    SheetPartReader reader(part, [&](const pugi::xml_node row) {
        if (Is(row, "row")) {
            AddRow(row, builder, sharedStrings_, part);
        }
    });
    archive_->ReadPieces(part, [&reader](std::string_view piece) { reader.Feed(piece); });
    reader.Finish();
    return builder.Finish();
}

}  // namespace engine::xlsx
