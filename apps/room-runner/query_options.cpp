/*
 * Turns a page address's query into the argument list a command line would give and hands it to
 * ParseOptions, so both ways in share one set of rules. The query is cut into decoded name and
 * value pairs first; known names then become arguments in a fixed order, and errors are reworded
 * to name the parameter instead of the option.
 */
#include "apps/room-runner/query_options.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/hex_digit.h"

namespace room_runner {
namespace {

// Form encoding: "+" is a space and "%41" an "A"; a "%" without two hex digits stays as it is.
std::string Decode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a cut-off "%4" at the end is copied as it
        // stands.
        const bool escape = text[i] == '%' && i + 2 < text.size();
        const std::optional<int> high = escape ? engine::HexDigit(text[i + 1]) : std::nullopt;
        const std::optional<int> low = escape ? engine::HexDigit(text[i + 2]) : std::nullopt;
        if (text[i] == '+') {
            decoded += ' ';
        } else if (high && low) {
            decoded += static_cast<char>(*high * 16 + *low);
            // Skips the two digits; the loop's own step skips the "%". "%2B" thus gives a plus
            // sign that is not read again as a space.
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// An empty value means on, which lets a bare "watch" work. None marks a value that is neither on
// nor off, and matching is exact, so "True" gives none.
std::optional<bool> Switch(std::string_view value) {
    if (value.empty() || value == "1" || value == "true") {
        return true;
    }
    if (value == "0" || value == "false") {
        return false;
    }
    return std::nullopt;
}

}  // namespace

ParsedOptions OptionsFromQuery(std::string_view query) {
    if (query.starts_with('?')) {
        query.remove_prefix(1);
    }
    // A parameter given twice counts as its last value, the way a repeated option does.
    std::map<std::string, std::string> given;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t equals = pair.find('=');
        // Split before decoding, so that an encoded "&" or "=" stays part of its name or value.
        given[Decode(pair.substr(0, equals))] =
            equals == std::string_view::npos ? "" : Decode(pair.substr(equals + 1));
    }
    std::vector<std::string> args;
    for (const char* name : {"seed", "levels"}) {
        if (const auto found = given.find(name); found != given.end()) {
            args.push_back("--" + found->first + "=" + found->second);
        }
    }
    for (const char* name : {"autoplay", "fresh", "watch"}) {
        const auto found = given.find(name);
        if (found == given.end()) {
            continue;
        }
        const std::optional<bool> on = Switch(found->second);
        if (!on) {
            return {std::nullopt,
                    "in the address, " + found->first + "= needs 1 or 0, not '" + found->second + "'"};
        }
        if (*on) {
            args.push_back("--" + found->first);
        }
    }
    const std::vector<std::string_view> views(args.begin(), args.end());
    ParsedOptions parsed = ParseOptions(views);
    // The command line's words for the address's: "--levels needs" as "levels= needs".
    if (const std::size_t end = parsed.error.find(' ');
        !parsed.options && parsed.error.starts_with("--") && end != std::string::npos) {
        // For "--levels needs", `end` is 8, so six characters from the third on give "levels".
        parsed.error = "in the address, " + parsed.error.substr(2, end - 2) + "=" + parsed.error.substr(end);
    }
    return parsed;
}

}  // namespace room_runner
