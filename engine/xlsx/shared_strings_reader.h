#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/xlsx/shared_strings.h"

namespace engine::xlsx {

// Reads the shared-string part fed in pieces: items are parsed a batch at a time, so the parsed document
// stays small however many items the table has. Throws WorkbookError naming the part for XML that is not
// well-formed, a document type declaration, or more than `maxItems` items.
class SharedStringsReader {
public:
    SharedStringsReader(std::string part, std::size_t maxItems, SharedStrings& shared);

    void Feed(std::string_view piece);
    void Finish();

private:
    void FindRoot();
    void TakeItems();
    // Adds the items among `nodes` (the children of a document or of its root).
    template <class Nodes>
    void AddItems(const Nodes& nodes);

    std::string part_;
    std::size_t maxItems_;
    SharedStrings& shared_;
    bool inItems_ = false;
    std::string buffer_;
    std::string head_;    // up to the end of the root's start tag
    std::string prefix_;  // namespace prefix of the element names, with its ":"
};

}  // namespace engine::xlsx
