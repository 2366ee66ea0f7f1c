#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine {

// `path` with `suffix` added to its last name, e.g. "prefs.db" + "-wal".
std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix);

// An unused `<file>.<label>-<UTC time>[-n]` beside `file`, so that an earlier copy is never overwritten;
// `error` is set when the folder cannot be looked into.
std::filesystem::path AsideName(const std::filesystem::path& file, std::string_view label,
                                std::error_code& error);

}  // namespace engine
