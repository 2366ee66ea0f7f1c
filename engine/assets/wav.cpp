/*
 * Decodes a RIFF/WAVE file held in memory into 8- or 16-bit PCM. It walks the chunks once,
 * validating the first format chunk as it is met and only noting where the first data chunk lies.
 * The two are compared after the walk, so they may come in either order. Sample bytes are copied
 * out as stored, without conversion.
 */
#include "engine/assets/wav.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The sub-format identifier of plain PCM inside an extensible format chunk, as stored.
constexpr std::array<std::uint8_t, 16> kPcmSubFormat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Both readers take little-endian values and leave it to the caller to make sure the bytes exist.
std::uint16_t U16(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
           static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

// Reads as many bytes at `at` as the tag is long, so the caller checks the length first.
bool IsTag(std::span<const std::uint8_t> data, std::size_t at, std::string_view tag) {
    return std::equal(tag.begin(), tag.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char c, std::uint8_t byte) { return static_cast<std::uint8_t>(c) == byte; });
}

std::string TagText(std::span<const std::uint8_t> tag) {
    std::string text;
    for (const std::uint8_t byte : tag) {
        text += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
    }
    return text;
}

// What a checked format chunk says. ReadFormat lets no zero through, so `frameBytes` can be
// divided by.
struct Format {
    int channels;
    int sampleRate;
    int bitsPerSample;
    std::size_t frameBytes;
};

std::optional<Format> ReadFormat(std::span<const std::uint8_t> chunk, std::string& error) {
    if (chunk.size() < 16) {
        error = "fmt chunk is too short";
        return std::nullopt;
    }
    const std::uint16_t code = U16(chunk, 0);
    // An extensible chunk names its real format in a 16-byte identifier at offset 24, so it needs
    // 24 + 16 = 40 bytes before that can be read.
    const bool extensiblePcm = code == kFormatExtensible && chunk.size() >= 40 &&
                               std::equal(kPcmSubFormat.begin(), kPcmSubFormat.end(), chunk.begin() + 24);
    if (code != kFormatPcm && !extensiblePcm) {
        error = "format " + std::to_string(code) + " is not PCM; only 8- or 16-bit PCM is supported";
        return std::nullopt;
    }
    const std::uint16_t channels = U16(chunk, 2);
    const std::uint32_t sampleRate = U32(chunk, 4);
    const std::uint16_t blockAlign = U16(chunk, 12);
    const std::uint16_t bits = U16(chunk, 14);
    if (bits != 8 && bits != 16) {
        error = std::to_string(bits) + "-bit samples are not supported; only 8- or 16-bit PCM is";
        return std::nullopt;
    }
    // The rate is stored as 32 unsigned bits but handed on as an int, hence the upper limit.
    if (channels == 0 || sampleRate == 0 || sampleRate > INT_MAX) {
        error = "fmt chunk has " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                " Hz";
        return std::nullopt;
    }
    // Stereo at 16 bits takes 2 * 2 = 4 bytes a frame. A chunk that states another block size is
    // refused, because it contradicts itself.
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    if (blockAlign != frameBytes) {
        error = "fmt chunk gives " + std::to_string(blockAlign) + " bytes a frame where " +
                std::to_string(channels) + " channels of " + std::to_string(bits) + " bits take " +
                std::to_string(frameBytes);
        return std::nullopt;
    }
    return Format{channels, static_cast<int>(sampleRate), bits, frameBytes};
}

}  // namespace

std::optional<PcmSound> DecodeWav(std::span<const std::uint8_t> data, std::string& error) {
    if (data.size() < 12 || !IsTag(data, 0, "RIFF") || !IsTag(data, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The RIFF size only serves to ignore bytes after the form; streaming writers often leave it wrong
    // (zero, or larger than the file), and then every chunk is checked against the file instead.
    const std::uint64_t formEnd = std::uint64_t{8} + U32(data, 4);
    // In a file of 1000 bytes, a RIFF size of 892 ends the form at 900 and the last 100 bytes are
    // ignored. A size of 0 would end it at 8, inside the 12-byte form header, so the whole file is
    // used.
    const std::size_t end = formEnd >= 12 && formEnd <= data.size() ? formEnd : data.size();
    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> samples;
    std::size_t at = 12;
    // `at` never passes `end`, so the subtraction cannot wrap. Fewer than 8 bytes left over cannot
    // hold a chunk head and are ignored.
    while (end - at >= 8) {
        const std::span<const std::uint8_t> tag = data.subspan(at, 4);
        const std::uint32_t size = U32(data, at + 4);
        at += 8;
        // Compared with what remains rather than added to `at`, so a huge claimed size cannot
        // overflow.
        if (size > end - at) {
            error = "chunk \"" + TagText(tag) + "\" claims " + std::to_string(size) + " bytes but only " +
                    std::to_string(end - at) + " remain";
            return std::nullopt;
        }
        const std::span<const std::uint8_t> body = data.subspan(at, size);
        // Only the first chunk of each kind counts; repeats and unknown chunks are stepped over.
        if (IsTag(tag, 0, "fmt ") && !format) {
            format = ReadFormat(body, error);
            if (!format) {
                return std::nullopt;
            }
        } else if (IsTag(tag, 0, "data") && !samples) {
            samples = body;
        }
        // Chunks are padded to an even size; the pad byte after a last chunk is often missing.
        at += std::min<std::size_t>(std::size_t{size} + (size & 1u), end - at);
    }
    if (!format) {
        error = "has no fmt chunk";
        return std::nullopt;
    }
    if (!samples) {
        error = "has no data chunk";
        return std::nullopt;
    }
    // An empty data chunk passes this test and gives a sound with no samples.
    if (samples->size() % format->frameBytes != 0) {
        error = "data chunk of " + std::to_string(samples->size()) + " bytes is not a whole number of " +
                std::to_string(format->frameBytes) + "-byte frames";
        return std::nullopt;
    }
    // The samples are copied, so the sound does not depend on the caller's buffer.
    return PcmSound{format->channels, format->sampleRate, format->bitsPerSample,
                    std::vector<std::uint8_t>(samples->begin(), samples->end())};
}

}  // namespace engine
