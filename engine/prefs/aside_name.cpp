/*
 * Builds names for copies set beside a file, probing the disk until one is free.
 */
#include "engine/prefs/aside_name.h"

#include <string>

#include "engine/common/utc_time.h"

namespace engine {

namespace fs = std::filesystem;

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

fs::path AsideName(const fs::path& file, std::string_view label, std::error_code& error) {
    const fs::path base = WithSuffix(file, "." + std::string(label) + "-" + UtcStamp());
    fs::path name = base;
    // Names run base, base-2, base-3. A failed lookup also reads as not existing, so callers must
    // check the error before using the name.
    for (int n = 2; fs::exists(name, error); ++n) {
        name = WithSuffix(base, "-" + std::to_string(n));
    }
    return name;
}

}  // namespace engine
