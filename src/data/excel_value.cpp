/*
 * Turns the text of a workbook cell into JSON text according to its column's type.
 * AppendExcelValue picks the parser; the result goes through AppendOrNull for a number or bool and
 * through AppendList for a comma-separated list, and both use AppendScalar to write at the end of
 * `out`. Text that is not valid UTF-8, and 64-bit whole numbers that may have lost digits, throw
 * CellRefused instead. ParseValue takes the same route and parses the text it gets.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/log.h"
#include "src/data/excel_to_json.h"
#include "src/data/excel_value.h"

namespace VellFramework {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole trimmed text must be one decimal number that fits I: "12.0", "1,000", "7 8" and an
// empty cell give nothing, and so does 2147483648 for a 32-bit I.
template <class I>
std::optional<I> ParseInteger(std::string_view text) {
    text = Trim(text);
    // from_chars takes a leading minus but no plus, so the plus is removed here; "+-5" must be
    // refused by hand, or it would then read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    I value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Decimal point, exponent and thousands separators; no infinities or NaN.
template <class F>
std::optional<F> ParseFloat(std::string_view text) {
    text = Trim(text);
    std::string digits;
    // Every comma goes, wherever it stands: "1,234.5" becomes "1234.5". `digits` is declared
    // outside the block because `text` and `rest` keep pointing into it.
    if (text.find(',') != std::string_view::npos) {
        for (const char c : text) {
            if (c != ',') {
                digits += c;
            }
        }
        text = digits;
    }
    std::string_view rest(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // from_chars would also accept "inf" and "nan", and a minus after the sign already taken, so
    // the next character must be a digit or a point.
    if (rest.empty() || !(std::isdigit(static_cast<unsigned char>(rest.front())) || rest.front() == '.')) {
        return std::nullopt;
    }
    F value{};
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end != rest.data() + rest.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    // `word` must be in lower case, since only the cell's letters are lowered: "TRUE" and " True "
    // match "true", but "1" and "yes" do not.
    const auto equals = [text](std::string_view word) {
        if (text.size() != word.size()) {
            return false;
        }
        // Letter case in the "C" locale, without a library call per letter.
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = text[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) {
                return false;
            }
        }
        return true;
    };
    if (equals("true")) {
        return true;
    }
    if (equals("false")) {
        return false;
    }
    return std::nullopt;
}

// A float written as its shortest 32-bit form, not as the nearest double ("0.1", not "0.100000001").
double WidenFloat(float value) {
    // The digits are read back as a double: 0.1f is written "0.1", which then gives the double
    // nearest to 0.1.
    char buffer[32];
    const auto [end, ignored] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = value;
    std::from_chars(buffer, end, widened);
    return widened;
}

template <class I>
void AppendInteger(I value, std::string& out) {
    char buffer[24];
    const auto [end, ignored] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// The largest whole number below which every whole number is an exact double.
constexpr double kExactWholeLimit = 9007199254740992.0;  // 2^53

bool IsWholeBeyondExact(double value) {
    return std::abs(value) > kExactWholeLimit && std::trunc(value) == value;
}

// Shortest round-trip digits, fixed notation for decimal exponents from -4 to 15 and for every whole
// number up to 2^53, otherwise like the JSON writer.
void AppendDouble(double value, std::string& out) {
    // Whole numbers keep a ".0": 1500 becomes "1500.0". Zero is left to the code below, because
    // the integer cast would lose the sign of -0.0.
    if (std::abs(value) <= kExactWholeLimit && std::trunc(value) == value && value != 0) {
        AppendInteger(static_cast<std::int64_t>(value), out);
        out += ".0";
        return;
    }
    char buffer[40];
    const auto [last, ignored] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* at = buffer;
    if (*at == '-') {
        out += '-';
        ++at;
    }
    // "d.ddde+XX": the digits without the point, and the exponent.
    const char* e = std::find(at, static_cast<const char*>(last), 'e');
    char digits[24];
    int count = 0;
    for (const char* p = at; p < e; ++p) {
        if (*p != '.') {
            digits[count++] = *p;
        }
    }
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), last, exponent);
    // 12.5 arrives as "1.25e+01": digits "125", count 3, exponent 1, so n is 2 and the point goes
    // after "12".
    const int n = exponent + 1;  // digits before the point
    if (n > 0 && n <= 15) {
        // Only zero comes this way, as "0" with n at 1, giving "0.0": other whole numbers of this
        // size have returned above, and a fraction has more digits than n.
        if (count <= n) {
            out.append(digits, static_cast<std::size_t>(count))
                .append(static_cast<std::size_t>(n - count), '0');
            out.append(".0");
        } else {
            out.append(digits, static_cast<std::size_t>(n)).append(1, '.');
            out.append(digits + n, static_cast<std::size_t>(count - n));
        }
    } else if (n <= 0 && n > -4) {
        // 0.00012 has digits "12" and exponent -4, so n is -3 and three zeros follow the point.
        out.append("0.")
            .append(static_cast<std::size_t>(-n), '0')
            .append(digits, static_cast<std::size_t>(count));
    } else {
        // One digit stays before the point and the exponent gets at least two digits: 0.00000015
        // becomes "1.5e-07" and 1e20 becomes "1e+20".
        out += digits[0];
        if (count > 1) {
            out.append(1, '.').append(digits + 1, static_cast<std::size_t>(count - 1));
        }
        out += exponent < 0 ? "e-" : "e+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out += '0';
        }
        AppendInteger(magnitude, out);
    }
}

void AppendBool(bool value, std::string& out) {
    out += value ? "true" : "false";
}

template <class T>
void AppendScalar(const T& value, std::string& out) {
    // Chosen at compile time by exact type. A type not named here goes to AppendInteger, so a
    // float cell has to arrive as the double ParseSingle makes.
    if constexpr (std::is_same_v<T, bool>) {
        AppendBool(value, out);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(value, out);
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        AppendJsonString(value, out);
    } else {
        AppendInteger(value, out);
    }
}

// Null for a scalar that does not parse.
template <class T>
bool AppendOrNull(const std::optional<T>& parsed, std::string& out) {
    if (!parsed) {
        out += "null";
        return true;
    }
    AppendScalar(*parsed, out);
    return false;
}

// Pieces between commas, no trimming; the element type's zero for a piece that does not parse.
template <class T, class Parse>
void AppendList(std::string_view input, Parse parse, const ListLayout& layout, std::string& out) {
    out += layout.open;
    std::size_t start = 0;
    // The loop runs once even for empty input, so a list has at least one element: as "int[]", ""
    // gives one 0, "1,,3" gives 1, 0, 3 and "5," gives 5, 0.
    while (true) {
        const std::size_t comma = input.find(',', start);
        // The split comes before any parsing, so a comma cannot group thousands here: "1,234" is
        // two numbers. String pieces keep their blanks, while the number and bool parsers trim
        // their own.
        const std::string_view piece =
            input.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        AppendScalar(static_cast<T>(parse(piece).value_or(T{})), out);
        if (comma == std::string_view::npos) {
            break;
        }
        out += layout.separator;
        start = comma + 1;
    }
    out += layout.close;
}

// A 64-bit integer. A whole number beyond 2^53 that is not written in digits (1E+17, as a workbook
// stores such a number) has lost its last digits: refused rather than read as null.
std::optional<std::int64_t> ParseLong(std::string_view text) {
    if (const std::optional<std::int64_t> value = ParseInteger<std::int64_t>(text)) {
        return value;
    }
    constexpr double kLongLimit = 9223372036854775808.0;  // 2^63
    const std::optional<double> number = ParseFloat<double>(text);
    // 1E+17 fails as an integer, reads as a whole double above 2^53 and is refused. "12.0" is
    // small enough to be exact and gives null, as does 1E+20, which no 64-bit integer can hold.
    if (number && IsWholeBeyondExact(*number) && std::abs(*number) < kLongLimit) {
        throw CellRefused(std::string(Trim(text)) +
                          " is a whole number beyond 2^53, which the workbook does not keep exactly; "
                          "write it as text");
    }
    return std::nullopt;
}

void RefuseInvalidText(std::string_view text) {
    if (!IsValidUtf8(text)) {
        throw CellRefused("text that is not valid UTF-8");
    }
}

std::optional<double> ParseSingle(std::string_view text) {
    const std::optional<float> parsed = ParseFloat<float>(text);
    return parsed ? std::optional<double>(WidenFloat(*parsed)) : std::nullopt;
}

}  // namespace

// Only quotes, backslashes and control characters are escaped; other bytes pass unchanged, so the
// caller must have checked that the text is valid UTF-8.
void AppendJsonString(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

bool IsValidUtf8(std::string_view text) {
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    while (at < end) {
        // Eight bytes of ASCII at a time: most texts are nothing else.
        if (end - at >= 8) {
            std::uint64_t word;
            // Copied because `at` may not be aligned for a 64-bit read. The mask tests the top bit
            // of each byte, which is clear in ASCII.
            std::memcpy(&word, at, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                at += 8;
                continue;
            }
        }
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The shortest form only, no surrogates, nothing beyond U+10FFFF.
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only start overlong forms, F5 and above would pass U+10FFFF, and 80 to
        // BF cannot start a character, so these leads fall through to the refusal.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // The bounds narrow the second byte alone: after E0 anything below A0 would be
            // overlong, and after ED anything above 9F would be a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - at < length || at[1] < low || at[1] > high) {
            return false;
        }
        for (int i = 2; i < length; ++i) {
            if (at[i] < 0x80 || at[i] > 0xBF) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

// Names are matched exactly, with case and blanks: "Int" or "int " gives Unknown, which
// AppendExcelValue logs and writes as null.
ExcelType ExcelTypeOf(const std::string& type) {
    static const std::pair<std::string_view, ExcelType> kNames[] = {
        {"string", ExcelType::String},       {"int", ExcelType::Int},         {"long", ExcelType::Long},
        {"float", ExcelType::Float},         {"double", ExcelType::Double},   {"bool", ExcelType::Bool},
        {"string[]", ExcelType::StringList}, {"int[]", ExcelType::IntList},   {"long[]", ExcelType::LongList},
        {"double[]", ExcelType::DoubleList}, {"bool[]", ExcelType::BoolList},
    };
    for (const auto& [name, kind] : kNames) {
        if (type == name) {
            return kind;
        }
    }
    return ExcelType::Unknown;
}

// `depth` is the level of the line holding the list; elements sit one level deeper. At depth 1
// they get four spaces and the closing bracket gets two.
ListLayout ListLayout::Indented(int depth) {
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    return ListLayout{"[\n" + inner, ",\n" + inner,
                      "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ') + "]"};
}

bool AppendExcelValue(const std::string& type, std::string_view input, std::string& out) {
    return AppendExcelValue(ExcelTypeOf(type), type, input, out, ListLayout{});
}

// True means the cell counts as blank: an empty string, a scalar that does not parse or an unknown
// type. A list returns false even for empty input. When CellRefused is thrown, `out` may already
// hold part of a list.
bool AppendExcelValue(ExcelType kind, const std::string& type, std::string_view input, std::string& out,
                      const ListLayout& lists) {
    switch (kind) {
        case ExcelType::String:
            RefuseInvalidText(input);
            AppendJsonString(input, out);
            return input.empty();
        case ExcelType::Int:
            return AppendOrNull(ParseInteger<std::int32_t>(input), out);
        case ExcelType::Long:
            return AppendOrNull(ParseLong(input), out);
        case ExcelType::Float:
            return AppendOrNull(ParseSingle(input), out);
        case ExcelType::Double:
            return AppendOrNull(ParseFloat<double>(input), out);
        case ExcelType::Bool:
            return AppendOrNull(ParseBool(input), out);
        case ExcelType::StringList:
            RefuseInvalidText(input);
            AppendList<std::string_view>(
                input, [](std::string_view piece) { return std::optional<std::string_view>(piece); }, lists,
                out);
            return false;
        case ExcelType::IntList:
            AppendList<std::int32_t>(input, ParseInteger<std::int32_t>, lists, out);
            return false;
        case ExcelType::LongList:
            AppendList<std::int64_t>(input, ParseLong, lists, out);
            return false;
        case ExcelType::DoubleList:
            AppendList<double>(input, ParseFloat<double>, lists, out);
            return false;
        case ExcelType::BoolList:
            AppendList<bool>(input, ParseBool, lists, out);
            return false;
        case ExcelType::Unknown:
            break;
    }
    engine::LogError("There is a data type error in the table==>" + type);
    out += "null";
    return true;
}

void ExcelToJson::ParseValue(const std::string& type, const std::string& input,
                             nlohmann::ordered_json& value) {
    // `value` is assigned last, so it keeps its old content when AppendExcelValue throws
    // CellRefused.
    std::string text;
    AppendExcelValue(type, input, text);
    value = nlohmann::ordered_json::parse(text);
}

}  // namespace VellFramework
