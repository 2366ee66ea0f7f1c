/*
 * Scans compact JSON once and adds line breaks and indents around brackets and commas that stand
 * outside strings. Depth and string state live in the JsonLayout object, so a text may be cut
 * between Feed calls at any point, even between a backslash and the character it escapes.
 * ParseToJson feeds a whole text through one layout and trims blanks at both ends.
 */
#include "src/data/json_layout.h"

#include "src/data/excel_to_json.h"

namespace VellFramework {
namespace {

void BreakLine(int depth, std::string& out) {
    out += '\n';
    // Unbalanced closing brackets can make the depth negative; cast unchecked, it would become a
    // huge count.
    out.append(static_cast<std::size_t>(depth > 0 ? depth * 2 : 0), ' ');
}

bool IsSpecial(char c) {
    return c == '"' || c == ',' || c == '[' || c == ']' || c == '{' || c == '}';
}

}  // namespace

void JsonLayout::Feed(std::string_view compact, std::string& out) {
    std::size_t at = 0;
    while (at < compact.size()) {
        if (inString_) {
            // Copy up to the closing quote in one go.
            std::size_t end = at;
            while (end < compact.size() && (escaped_ || compact[end] != '"')) {
                escaped_ = !escaped_ && compact[end] == '\\';
                ++end;
            }
            // Without a closing quote in this piece, the string goes on in the next Feed.
            if (end < compact.size()) {
                inString_ = false;
                ++end;
            }
            out.append(compact, at, end - at);
            at = end;
            continue;
        }
        std::size_t end = at;
        while (end < compact.size() && !IsSpecial(compact[end])) {
            ++end;
        }
        out.append(compact, at, end - at);
        at = end;
        if (at == compact.size()) {
            break;
        }
        const char c = compact[at++];
        switch (c) {
            case '"':
                inString_ = true;
                out += c;
                break;
            case ',':
                out += c;
                BreakLine(depth_, out);
                break;
            case '[':
            case '{':
                // The depth changes before the break, so [1] puts 1 on its own line behind two
                // spaces and the closing bracket back at column 0.
                ++depth_;
                out += c;
                BreakLine(depth_, out);
                break;
            default:  // ']' or '}'
                --depth_;
                BreakLine(depth_, out);
                out += c;
        }
    }
}

std::string ExcelToJson::getSpace(int num) {
    return std::string(static_cast<std::size_t>(num > 0 ? num * 2 : 0), ' ');
}

std::string ExcelToJson::ParseToJson(const std::string& str) {
    std::string out;
    out.reserve(str.size() * 2);
    JsonLayout layout;
    layout.Feed(str, out);
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    std::size_t begin = 0;
    std::size_t end = out.size();
    while (begin < end && blank(out[begin])) {
        ++begin;
    }
    while (end > begin && blank(out[end - 1])) {
        --end;
    }
    return out.substr(begin, end - begin);
}

}  // namespace VellFramework
