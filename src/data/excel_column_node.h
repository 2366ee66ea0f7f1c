#pragma once

#include <cstdint>
#include <string>

namespace VellFramework {

// One column of the sheet being converted.
struct ExcelColumnNode {
    std::int32_t column = 0;  // from 1
    std::string columnType;   // row 1
    std::string columnName;   // row 2
    bool isIgnored = false;   // the name begins with "~"
};

}  // namespace VellFramework
