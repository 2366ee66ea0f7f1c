/*
 * Turns a display name into a key by cutting the blanks at both ends and lowering the first
 * character.
 */
#include "src/data/string_extend.h"

#include <cctype>
#include <stdexcept>

namespace VellFramework {

std::string StringExtend::ToLowerCamelCase(const std::string& str) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t begin = 0;
    std::size_t end = str.size();
    while (begin < end && blank(str[begin])) {
        ++begin;
    }
    while (end > begin && blank(str[end - 1])) {
        --end;
    }
    if (begin == end) {
        throw std::invalid_argument("ToLowerCamelCase needs a text that is not blank");
    }
    std::string result = str.substr(begin, end - begin);
    // Only this one character changes: " HP Max " becomes "hP Max". The cast to unsigned char
    // keeps tolower defined for negative chars.
    result[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(result[0])));
    return result;
}

}  // namespace VellFramework
