/*
 * Builds small WAVE files in memory, a 44-byte header followed by the samples, with every number
 * written low byte first.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct WaveShape {
    int channels = 1;
    int sampleRate = 44100;
    int bits = 16;
};

// A WAVE file of interleaved samples: signed for 16 bits, 0..255 for 8.
inline std::string Wave(WaveShape shape, const std::vector<int>& samples) {
    std::string out;
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    const int sampleBytes = shape.bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sampleBytes);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, so two 16-bit samples
    // give 40.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(shape.channels, 2);
    put(shape.sampleRate, 4);
    put(shape.sampleRate * shape.channels * sampleBytes, 4);
    put(shape.channels * sampleBytes, 2);
    put(shape.bits, 2);
    out += "data";
    put(dataBytes, 4);
    for (const int sample : samples) {
        // The cast keeps the low bits of negative samples: -2 in 16 bits becomes FE FF.
        put(static_cast<std::uint32_t>(sample), sampleBytes);
    }
    return out;
}

}  // namespace test_support
