/*
 * Turns sample lists into WAV files and loads them by name through an asset catalog, so audio
 * tests play clips that went through real decoding.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/audio_clip.h"
#include "tests/support/app_fixture.h"
#include "tests/support/wave_file.h"

namespace audio_test {

using test_support::Wave;
using test_support::WaveShape;

// Clips made from samples, through the asset catalog as the game loads them, in a per-test folder.
class ClipFolder {
public:
    const std::filesystem::path& Path() const { return folder_.Path(); }

    std::shared_ptr<engine::AudioClip> Make(const std::string& name, WaveShape shape,
                                            const std::vector<int>& samples) {
        const std::filesystem::path file = folder_.Path() / "sounds" / (name + ".wav");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Load opens it.
        std::ofstream(file, std::ios::binary) << Wave(shape, samples);
        return catalog_.Load<engine::AudioClip>(name);
    }

private:
    test_support::TempFolder folder_;
    // Needs folder_ to be constructed first, as it takes its path.
    engine::AssetCatalog catalog_{folder_.Path()};
};

}  // namespace audio_test
