#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::xlsx {

// The workbook's shared-string table: every item's text in one buffer.
struct SharedStrings {
    struct Item {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    std::string text;
    std::vector<Item> items;
};

}  // namespace engine::xlsx
