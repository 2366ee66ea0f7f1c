/*
 * Writes short PCM WAVE files from lists of integer samples and loads them back as audio clips.
 * The bytes are built in memory, saved under the temporary folder's "sounds" directory, then
 * requested by name from a catalog rooted at that folder.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/audio_clip.h"
#include "tests/support/app_fixture.h"

namespace audio_test {

struct WaveShape {
    int channels = 1;
    int sampleRate = 44100;
    int bits = 16;
};

// A WAVE file of interleaved samples: signed for 16 bits, 0..255 for 8.
inline std::string Wave(WaveShape shape, const std::vector<int>& samples) {
    std::string out;
    // Lowest byte first, as WAVE needs whatever the host's byte order: 300 in two bytes becomes 2C
    // 01.
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    const int sampleBytes = shape.bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sampleBytes);
    out += "RIFF";
    // The size leaves out the first eight bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36.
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
        // Negative samples wrap to two's complement, so -2 in 16 bits gives FE FF.
        put(static_cast<std::uint32_t>(sample), sampleBytes);
    }
    return out;
}

// Clips made from samples, through the asset catalog as the game loads them, in a per-test folder.
class ClipFolder {
public:
    const std::filesystem::path& Path() const { return folder_.Path(); }

    std::shared_ptr<engine::AudioClip> Make(const std::string& name, WaveShape shape,
                                            const std::vector<int>& samples) {
        const std::filesystem::path file = folder_.Path() / "sounds" / (name + ".wav");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the load.
        std::ofstream(file, std::ios::binary) << Wave(shape, samples);
        return catalog_.Load<engine::AudioClip>(name);
    }

private:
    // Declared before the catalog, whose initialiser reads its path.
    test_support::TempFolder folder_;
    engine::AssetCatalog catalog_{folder_.Path()};
};

}  // namespace audio_test
