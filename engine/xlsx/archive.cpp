#include "engine/xlsx/archive.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "engine/xlsx/workbook.h"

namespace engine::xlsx {

ZipArchive::ZipArchive(const std::filesystem::path& file) {
    int error = 0;
    zip_ = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip_) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const std::string reason = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw WorkbookError("not a zip archive (" + reason + ")");
    }
}

ZipArchive::~ZipArchive() {
    zip_discard(zip_);
}

bool ZipArchive::Has(const std::string& member) const {
    return zip_name_locate(zip_, member.c_str(), 0) >= 0;
}

unsigned long long ZipArchive::DeclaredSize(const std::string& member) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip_, member.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        return 0;
    }
    // No more than a part of its compressed size could hold without being refused as a zip bomb: a small
    // file declaring a huge part does not make its readers reserve for it.
    unsigned long long most = kMaxMemberSize;
    if (stat.valid & ZIP_STAT_COMP_SIZE) {
        const unsigned long long compressed = std::min<unsigned long long>(stat.comp_size, kMaxMemberSize);
        most = std::min(most, std::max(kRatioFloor, compressed * kMaxRatio));
    }
    return std::min<unsigned long long>(stat.size, most);
}

std::string ZipArchive::Read(const std::string& member) const {
    std::string content;
    ReadPieces(member, [&content](std::string_view piece) { content += piece; });
    return content;
}

void ZipArchive::ReadPieces(const std::string& member,
                            const std::function<void(std::string_view)>& consume) const {
    constexpr zip_uint64_t kPiece = 1u << 20;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip_, member.c_str(), 0, &stat) != 0) {
        throw WorkbookError("missing part " + member);
    }
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxMemberSize) {
        throw WorkbookError("part " + member + " is larger than 1 GiB");
    }
    if ((stat.valid & ZIP_STAT_COMP_SIZE) && stat.size > kRatioFloor &&
        stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > kMaxRatio) {
        throw WorkbookError("part " + member + " has a compression ratio that marks a zip bomb");
    }
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(zip_, member.c_str(), 0),
                                                                 zip_fclose);
    if (!file) {
        throw WorkbookError("cannot open part " + member + " (" + zip_strerror(zip_) + ")");
    }
    // No larger than the part (and one byte more, to see a stream longer than it declares): small parts
    // are the common case, and zeroing a whole piece for each would cost more than reading them.
    std::string piece(static_cast<std::size_t>(std::min(kPiece, stat.size + 1)), '\0');
    zip_uint64_t done = 0;
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), piece.data(), piece.size());
        if (got < 0) {
            throw WorkbookError("cannot read part " + member + " (" + zip_file_strerror(file.get()) + ")");
        }
        if (got == 0) {
            break;
        }
        done += static_cast<zip_uint64_t>(got);
        // The declared size is not trusted: a longer stream is refused too.
        if (done > stat.size) {
            throw WorkbookError("part " + member + " is longer than it declares");
        }
        consume(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    }
    if (done != stat.size) {
        throw WorkbookError("part " + member + " is shorter than it declares");
    }
}

}  // namespace engine::xlsx
