/*
 * Walks a write-ahead log from its header through its frames and reports damage only when
 * committed writes lie behind the first frame that fails. One running checksum starts at the
 * header and carries on through each frame that checks out, so frames can be verified only in file
 * order. Once a frame fails, the walk goes on without checksums and counts the frames whose salts
 * match the header's.
 */
#include "engine/prefs/write_ahead_log_check.h"

#include <array>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit tells the checksums' byte order
constexpr std::uint32_t kVersion = 3007000;

std::uint32_t BigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

std::uint32_t LittleEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 |
           std::uint32_t{bytes[0]};
}

// The log's running checksum: pairs of 32-bit words, in the byte order its magic names.
struct Checksum {
    bool bigEndian = false;
    std::uint32_t first = 0;
    std::uint32_t second = 0;

    // Each word feeds both sums, so the order of the words matters, and the sums wrap modulo 2^32.
    // A rest shorter than 8 bytes would be skipped; the callers pass 8, 24 or a checked page size,
    // which are all multiples of 8.
    void Add(const unsigned char* bytes, std::size_t size) {
        for (std::size_t at = 0; at + 8 <= size; at += 8) {
            const std::uint32_t a = bigEndian ? BigEndian(bytes + at) : LittleEndian(bytes + at);
            const std::uint32_t b = bigEndian ? BigEndian(bytes + at + 4) : LittleEndian(bytes + at + 4);
            first += a + second;
            second += b + first;
        }
    }
    // The stored pair is read big-endian whatever `bigEndian` says; that flag governs only the
    // words being summed.
    bool Matches(const unsigned char* stored) const {
        return BigEndian(stored) == first && BigEndian(stored + 4) == second;
    }
};

bool ValidPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

}  // namespace

std::optional<LogDamage> CheckWriteAheadLog(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size == 0) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, kHeaderBytes> header{};
    if (size < kHeaderBytes || !in.read(reinterpret_cast<char*>(header.data()), kHeaderBytes)) {
        return LogDamage{0, 0, "its header is cut short (" + std::to_string(size) + " bytes)"};
    }
    const std::uint32_t magic = BigEndian(header.data());
    const std::uint32_t pageSize = BigEndian(header.data() + 8);
    Checksum sum{(magic & 1) != 0};
    sum.Add(header.data(), 24);
    // A damaged header can put any value here, so it is used only where the page size has passed
    // its check.
    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    if ((magic & ~1u) != kMagic || BigEndian(header.data() + 4) != kVersion || !ValidPageSize(pageSize) ||
        !sum.Matches(header.data() + 24)) {
        // Without a header every frame behind it is unreadable.
        const std::uint64_t frames = ValidPageSize(pageSize) ? (size - kHeaderBytes) / frameBytes : 0;
        return LogDamage{0, frames, "its header fails its checks"};
    }
    const std::uint32_t salt1 = BigEndian(header.data() + 16);
    const std::uint32_t salt2 = BigEndian(header.data() + 20);

    std::vector<unsigned char> frame(frameBytes);
    std::uint64_t offset = kHeaderBytes;
    std::uint64_t index = 0;
    std::optional<std::uint64_t> failedAt;
    std::uint64_t failedIndex = 0;
    std::uint64_t ours = 0;  // frames of this run of the log from the failure on
    bool committedAfterFailure = false;
    // A rest at the end too short for a whole frame is not looked at. With 4096-byte pages a frame
    // takes 4120 bytes, so the third one starts at 32 + 2 x 4120 = 8272.
    for (; offset + frameBytes <= size; offset += frameBytes, ++index) {
        if (!in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frameBytes))) {
            break;
        }
        const bool sameRun = BigEndian(frame.data() + 8) == salt1 && BigEndian(frame.data() + 12) == salt2;
        const bool commits = BigEndian(frame.data() + 4) != 0;
        // The checksums form a chain, so after a failure no later frame can be verified; matching
        // salts alone mark it as part of this run.
        if (failedAt) {
            ours += sameRun ? 1 : 0;
            committedAfterFailure = committedAfterFailure || (sameRun && commits);
            continue;
        }
        Checksum next = sum;
        // The sum covers the first 8 bytes of the frame header and the page but not the salts,
        // which is why `sameRun` is tested as well.
        next.Add(frame.data(), 8);
        next.Add(frame.data() + kFrameHeaderBytes, pageSize);
        if (sameRun && BigEndian(frame.data()) != 0 && next.Matches(frame.data() + 16)) {
            sum = next;
            continue;
        }
        // The failing frame itself may be a write cut short (a killed process writes a frame's header
        // and its page separately): only commits after it are writes lost.
        failedAt = offset;
        failedIndex = index;
        ours = sameRun ? 1 : 0;
    }
    if (!failedAt || !committedAfterFailure) {
        return std::nullopt;
    }
    return LogDamage{*failedAt, ours,
                     "frame " + std::to_string(failedIndex + 1) + " (byte " + std::to_string(*failedAt) +
                         ") fails its checksum: its " + std::to_string(ours) +
                         " frames from there on, committed writes among them, are not read"};
}

}  // namespace engine
