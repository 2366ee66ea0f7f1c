/*
 * Reads a workbook's shared strings from pieces of XML cut at arbitrary places. Feed collects the
 * pieces in a buffer, looks for the root's start tag, and from then on parses and drops all
 * complete items at once, keeping only the unfinished tail. Finish joins the saved head to what is
 * left and parses that as a document, which checks the XML around the items. Call Finish once,
 * after the last Feed.
 */
#include "engine/xlsx/shared_strings_reader.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/xlsx/workbook.h"
#include "engine/xlsx/xml_part.h"
#include "engine/xlsx/xml_rows.h"

namespace engine::xlsx {
namespace {

// Items are at most 32,767 characters with some markup per run: more without an item's end is refused
// rather than held.
constexpr std::size_t kMaxPendingBytes = std::size_t{16} << 20;

}  // namespace

// `shared` is kept by reference and filled as items arrive, so it must outlive the reader and may
// be partly filled when an exception is thrown.
SharedStringsReader::SharedStringsReader(std::string part, std::size_t maxItems, SharedStrings& shared)
    : part_(std::move(part)), maxItems_(maxItems), shared_(shared) {}

void SharedStringsReader::Feed(std::string_view piece) {
    buffer_ += piece;
    if (!inItems_) {
        FindRoot();
    }
    // Tested again rather than in an else, so items in the piece that completes the root's tag are
    // taken at once.
    if (inItems_) {
        TakeItems();
        // Blanks between items do not count, and are not held.
        EraseLeadingBlanks(buffer_);
    }
    // Checked after the complete items are gone, so a large piece full of short items passes.
    if (buffer_.size() > kMaxPendingBytes) {
        throw WorkbookError("part " + part_ + " has a shared string of more than 16 MiB");
    }
}

// Finds the root's start tag, with or without a namespace prefix: "<x:sst " gives the name "x:",
// while "</sst>" and longer names such as "<sstable>" are passed over. Until the tag is complete
// nothing changes, and the next Feed searches again.
void SharedStringsReader::FindRoot() {
    for (std::size_t at = buffer_.find("sst"); at != std::string::npos; at = buffer_.find("sst", at + 1)) {
        const std::size_t open = buffer_.rfind('<', at);
        const std::size_t close = buffer_.find('>', at);
        if (open == std::string::npos || close == std::string::npos) {
            return;  // the tag is not complete yet
        }
        const std::string_view name(buffer_.data() + open + 1, at - open - 1);
        // In range, because the '>' found above lies after the three letters.
        const char after = buffer_[at + 3];
        if ((!name.empty() &&
             (name.back() != ':' || name.find_first_of(" /<>!?") != std::string_view::npos)) ||
            (after != '>' && after != '/' && after != ' ' && after != '\t' && after != '\r' &&
             after != '\n')) {
            continue;
        }
        if (buffer_[close - 1] == '/') {
            return;  // an empty table: Finish reads it as a document of its own
        }
        head_ = buffer_.substr(0, close + 1);
        if (head_.find("<!DOCTYPE") != std::string::npos) {
            throw WorkbookError("part " + part_ + " has a document type declaration, which is refused");
        }
        prefix_ = std::string(name);
        buffer_.erase(0, close + 1);
        inItems_ = true;
        return;
    }
}

// Cuts the buffer after the last complete item. For "<si><t>a</t></si><si/><si><t>b" the end tag
// gives 17 and the empty item 22, so 22 bytes are parsed and "<si><t>b" waits for more.
void SharedStringsReader::TakeItems() {
    const std::string endOfItem = "</" + prefix_ + "si>";
    const std::string emptyItem = "<" + prefix_ + "si/>";
    std::size_t end = 0;
    if (const std::size_t at = buffer_.rfind(endOfItem); at != std::string::npos) {
        end = at + endOfItem.size();
    }
    if (const std::size_t at = buffer_.rfind(emptyItem); at != std::string::npos) {
        end = std::max(end, at + emptyItem.size());
    }
    if (end == 0) {
        return;
    }
    // The batch has no single root, hence parse_fragment; parse_ws_pcdata_single keeps a text made
    // only of blanks.
    constexpr unsigned kFlags = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_ws_pcdata_single |
                                pugi::parse_embed_pcdata | pugi::parse_fragment;
    pugi::xml_document document;
    // Parsing in place rewrites the buffer and leaves the nodes pointing into it, so the items
    // must be copied out before the erase below.
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(buffer_.data(), end, kFlags, pugi::encoding_utf8);
    if (!result) {
        throw WorkbookError("part " + part_ + " is not well-formed XML (" + result.description() + ")");
    }
    AddItems(document.children());
    buffer_.erase(0, end);
}

template <class Nodes>
void SharedStringsReader::AddItems(const Nodes& nodes) {
    for (const pugi::xml_node item : nodes) {
        if (item.type() != pugi::node_element || !IsElement(item, "si")) {
            continue;
        }
        if (shared_.items.size() == maxItems_) {
            throw WorkbookError("part " + part_ + " has more than " + std::to_string(maxItems_) +
                                " shared strings, the most one workbook may hold");
        }
        // Cells refer to items by index, so an empty item gets an entry too; skipping it would
        // shift all later ones.
        const std::size_t start = shared_.text.size();
        AppendStringItem(item, shared_.text);
        shared_.items.push_back(SharedStrings::Item{static_cast<std::uint32_t>(start),
                                                    static_cast<std::uint32_t>(shared_.text.size() - start)});
    }
}

void SharedStringsReader::Finish() {
    // What is left around the items must be a document of its own; items in it (in a form not taken in
    // batches) count too.
    std::string skeleton = inItems_ ? head_ + buffer_ : std::move(buffer_);
    pugi::xml_document document;
    ParseXmlPart(document, skeleton, part_);
    AddItems(document.document_element().children());
}

}  // namespace engine::xlsx
