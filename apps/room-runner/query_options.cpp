/*
 * Translates a page address into command-line arguments and lets ParseOptions judge them, so both
 * ways in share the same value checks and messages. The query is first split and decoded into a
 * map; only the names looked up afterwards become arguments, and the rest are dropped.
 */
#include "apps/room-runner/query_options.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace room_runner {
namespace {

// Gives -1 for anything but a hex digit, which Decode uses to tell a real escape from a stray "%".
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Form encoding: "+" is a space and "%41" an "A"; a "%" without two hex digits stays as it is.
std::string Decode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // For "%2B" this is 2 * 16 + 11 = 43, a "+". Decoded characters are not scanned again,
            // so it does not turn into a space.
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Empty for any other text, so the caller can tell a bad value from a switch turned off.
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
        // Decoding comes after the split, so an encoded "&" or "=" stays part of its name or
        // value.
        given[Decode(pair.substr(0, equals))] =
            equals == std::string_view::npos ? "" : Decode(pair.substr(equals + 1));
    }
    std::vector<std::string> args;
    for (const char* name : {"seed", "levels"}) {
        if (const auto found = given.find(name); found != given.end()) {
            // Joined with "=" so that an empty value reaches the parser as empty instead of
            // swallowing the next argument.
            args.push_back("--" + found->first + "=" + found->second);
        }
    }
    for (const char* name : {"autoplay", "fresh"}) {
        const auto found = given.find(name);
        if (found == given.end()) {
            continue;
        }
        const std::optional<bool> on = Switch(found->second);
        if (!on) {
            return {std::nullopt,
                    found->first + "= in the address needs 1 or 0, not '" + found->second + "'"};
        }
        if (*on) {
            args.push_back("--" + found->first);
        }
    }
    // The views point into args, which must not change from here on.
    const std::vector<std::string_view> views(args.begin(), args.end());
    ParsedOptions parsed = ParseOptions(views);
    if (!parsed.options) {
        parsed.error = "in the address: " + parsed.error;
    }
    return parsed;
}

}  // namespace room_runner
