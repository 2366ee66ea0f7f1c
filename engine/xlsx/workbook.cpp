/*
 * Opens a workbook in two stages. Open reads the relationships first, because the sheet list
 * refers to its parts only by relationship id, then the sheet list and the shared strings, and
 * last checks that the archive holds the part of each listed sheet. LoadSheet later streams one
 * part from the archive through a SheetPartReader into a SheetBuilder, which yields the Sheet. The
 * string table is filled once in Open and handed to each builder as a shared pointer to const.
 */
#include "engine/xlsx/workbook.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <system_error>

#include "engine/xlsx/archive.h"
#include "engine/xlsx/read_ahead.h"
#include "engine/xlsx/shared_strings.h"
#include "engine/xlsx/shared_strings_reader.h"
#include "engine/xlsx/sheet_builder.h"
#include "engine/xlsx/sheet_part_reader.h"
#include "engine/xlsx/xml_part.h"
#include "engine/xlsx/xml_rows.h"

namespace engine::xlsx {
namespace {

constexpr const char* kWorkbookPart = "xl/workbook.xml";
constexpr const char* kWorkbookRels = "xl/_rels/workbook.xml.rels";

// Matches only a name with a prefix: for "id", the attribute "r:id" is found and a plain "id" is
// passed over. The result is empty, not null, when nothing matches, so it can be used as a map key
// directly.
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

// Turns a relationship target into an archive member name: "/xl/worksheets/a.xml" loses its slash,
// and "worksheets/a.xml", being relative to the workbook's folder, becomes the same
// "xl/worksheets/a.xml".
std::string ResolveTarget(const std::string& target) {
    if (!target.empty() && target.front() == '/') {
        return target.substr(1);
    }
    return "xl/" + target;
}

}  // namespace

Sheet::RowCells Sheet::Row(int row) const {
    RowCells cells;
    // Reading entry row + 1 means rowStarts_ must reach index lastRow_ + 1. A row without cells
    // has equal starts and so an empty range; a row outside the used range keeps both pointers
    // null, which the lookup also treats as empty. The pointers borrow from this sheet, so the
    // result must not outlive it.
    if (row >= 1 && row <= lastRow_) {
        cells.begin_ = cells_.data() + rowStarts_[row];
        cells.end_ = cells_.data() + rowStarts_[row + 1];
    }
    cells.own_ = text_.data();
    cells.shared_ = shared_ ? shared_->text.data() : nullptr;
    return cells;
}

Workbook::Workbook(std::unique_ptr<ZipArchive> archive) : archive_(std::move(archive)) {}
// The moves and the destructor are defined here because the header only forward-declares
// ZipArchive, and unique_ptr needs the complete type to delete it.
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::Open(const std::filesystem::path& file, const WorkbookLimits& limits) {
    std::error_code error;
    // With the error_code overload a failed file query gives false instead of a filesystem
    // exception, so callers still get a WorkbookError.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw WorkbookError("no such file");
    }
    Workbook workbook(std::make_unique<ZipArchive>(file));
    workbook.limits_ = limits;

    std::map<std::string, std::string> targets;
    std::string sharedStringsPart;
    {
        std::string buffer = workbook.archive_->Read(kWorkbookRels);
        pugi::xml_document rels;
        ParseXmlPart(rels, buffer, kWorkbookRels);
        for (const pugi::xml_node relation : rels.document_element().children()) {
            const std::string target = ResolveTarget(relation.attribute("Target").value());
            targets[relation.attribute("Id").value()] = target;
            // Only the tail of the type is compared, since the URI before it differs between the
            // transitional and strict forms of the format. If several relations match, the last
            // one counts.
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
            if (!IsElement(section, "sheets")) {
                continue;
            }
            for (const pugi::xml_node sheet : section.children()) {
                const auto target = targets.find(AttributeByLocalName(sheet, "id"));
                if (target == targets.end()) {
                    throw WorkbookError(std::string("sheet ") + sheet.attribute("name").value() +
                                        " has no part");
                }
                // Checked before the entry is added, so exactly `limits.sheets` sheets pass and
                // the next one throws.
                if (workbook.sheetNames_.size() == limits.sheets) {
                    throw WorkbookError("part " + std::string(kWorkbookPart) + " lists more than " +
                                        std::to_string(limits.sheets) +
                                        " sheets, the most one workbook may hold");
                }
                // Names and parts grow together: LoadSheet uses one index for both.
                workbook.sheetNames_.emplace_back(sheet.attribute("name").value());
                workbook.sheetParts_.push_back(target->second);
            }
        }
    }
    // Without a shared strings part the table stays empty but is not null.
    auto shared = std::make_shared<SharedStrings>();
    if (!sharedStringsPart.empty()) {
        SharedStringsReader reader(sharedStringsPart, limits.sharedStrings, *shared);
        workbook.archive_->ReadPieces(sharedStringsPart,
                                      [&reader](std::string_view piece) { reader.Feed(piece); });
        reader.Finish();
    }
    workbook.sharedStrings_ = std::move(shared);
    // Every sheet part must be there before anything is converted.
    for (const std::string& part : workbook.sheetParts_) {
        if (!workbook.archive_->Has(part)) {
            throw WorkbookError("missing part " + part);
        }
    }
    return workbook;
}

Sheet Workbook::LoadSheet(std::size_t index, bool readAhead) const {
    // at() throws std::out_of_range for a bad index, which also covers the unchecked sheetNames_
    // access below.
    const std::string& part = sheetParts_.at(index);
    SheetBuilder builder(sheetNames_[index], sharedStrings_, part, limits_.cellsPerSheet);
    builder.Reserve(archive_->DeclaredSize(part));
    SheetPartReader reader(part, builder);
    const PieceSink feed = [&reader](std::string_view piece) { reader.Feed(piece); };
    if (readAhead) {
        ReadAhead([this, &part](const PieceSink& sink) { archive_->ReadPieces(part, sink); }, feed);
    } else {
        archive_->ReadPieces(part, feed);
    }
    // The reader has to finish first: it throws if the row data was never closed or the rest of
    // the part is malformed, so no Sheet is built from a truncated part.
    reader.Finish();
    return builder.Finish();
}

}  // namespace engine::xlsx
