/*
 * Turns asset keys into file paths and words the load errors for the catalog's templates. A key
 * has to pass IsValidKey before FileFor joins it to the root, so ".." in a key cannot lead out of
 * the folder.
 */
#include "engine/assets/asset_catalog.h"

#include <system_error>

#include "engine/log/log.h"

namespace engine {

AssetCatalog::AssetCatalog(std::filesystem::path root) : root_(std::move(root)) {}

bool AssetCatalog::IsValidKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string_view::npos ||
        key.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "Room2/" start becomes 6,
    // the size, and the empty segment is refused. "Room2/Sofa" passes as "Room2" and then "Sofa".
    while (start <= key.size()) {
        const std::size_t slash = key.find('/', start);
        const std::string_view segment =
            key.substr(start, slash == std::string_view::npos ? key.npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> AssetCatalog::FileFor(std::string_view key, std::string_view folder,
                                                           std::string_view extension) const {
    if (!IsValidKey(key)) {
        return std::nullopt;
    }
    // The extension is appended as text, so a dot in the key survives: "v1.2" with ".png" gives
    // "v1.2.png".
    std::filesystem::path file =
        root_ / folder / std::filesystem::path(std::string(key) + std::string(extension));
    std::error_code error;
    // A folder of that name or a failed query counts as absent too.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    return file;
}

void AssetCatalog::ReportCycle(const std::filesystem::path& file) const {
    LogError(file.string() + ": refers to itself while loading");
}

void AssetCatalog::ReportBroken(const std::filesystem::path& file, const std::string& error) const {
    LogError(file.string() + ": " + error);
}

}  // namespace engine
