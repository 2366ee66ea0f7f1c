#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Uncompressed samples as stored in a WAVE file: interleaved frames, 8-bit unsigned or 16-bit signed
// little-endian.
struct PcmSound {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::uint8_t> bytes;
};

// Reads a RIFF/WAVE file holding 8- or 16-bit PCM. Unknown chunks are skipped and odd-sized chunks padded
// as the format asks; every size is checked against the data actually there. Gives none and fills
// `error` for anything else.
std::optional<PcmSound> DecodeWav(std::span<const std::uint8_t> data, std::string& error);

}  // namespace engine
