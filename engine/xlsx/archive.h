#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct zip;

namespace engine::xlsx {

// Read-only access to the members of a zip file, refusing members that are too big to trust.
class ZipArchive {
public:
    static constexpr unsigned long long kMaxMemberSize = 1ull << 30;
    // Members this much larger than their compressed form are treated as zip bombs.
    static constexpr unsigned long long kMaxRatio = 500;
    static constexpr unsigned long long kRatioFloor = 1ull << 20;

    explicit ZipArchive(const std::filesystem::path& file);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool Has(const std::string& member) const;
    // Uncompressed size as the archive declares it, at most what its compressed size may hold (a hint, not
    // trusted); 0 when unknown.
    unsigned long long DeclaredSize(const std::string& member) const;
    // Whole content of a member; throws WorkbookError when it is missing, too big or unreadable.
    std::string Read(const std::string& member) const;
    // The same content handed over in pieces, so that a large member is never held whole.
    void ReadPieces(const std::string& member, const std::function<void(std::string_view)>& consume) const;

private:
    zip* zip_ = nullptr;
};

}  // namespace engine::xlsx
