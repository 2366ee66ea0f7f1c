/*
 * Runs the SDL device with drivers that need no sound hardware: one discards the output, the other
 * writes it to a file. SDL takes samples on its own thread, so the tests wait for voices to finish
 * instead of stepping them. The driver is chosen through environment variables, which must be set
 * before Open.
 */
#include "engine/audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/audio/wave_clip.h"

namespace {

using engine::SdlAudioDevice;

// Waits, up to a couple of seconds, for SDL's thread to have taken every voice.
bool Drains(const SdlAudioDevice& device) {
    // A steady clock keeps the limit right if the system time is changed. A looping voice would
    // always run into it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (device.VoiceCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SdlAudio : public ::testing::Test {
protected:
    audio_test::ClipFolder clips;
};

TEST_F(SdlAudio, OpensWithoutHardwarePlaysClipsToTheirEndAndStopsLoops) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    const std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(error);
    ASSERT_NE(device, nullptr) << error;

    const auto clip = clips.Make("tone", {1, 22050, 16}, std::vector<int>(1100, 8000));  // 50 ms
    EXPECT_NE(device->Play({clip, 1, false}), 0u);
    EXPECT_TRUE(Drains(*device));

    const engine::AudioVoiceId loop = device->Play({clip, 1, true});
    // About twice the clip's length, so a voice still present must have started over.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(device->VoiceCount(), 1u);
    device->Stop(loop);
    // Checked without waiting: Stop has to remove the voice before it returns.
    EXPECT_EQ(device->VoiceCount(), 0u);
}

TEST_F(SdlAudio, WhatIsPlayedReachesTheOutputUnchanged) {
    const std::filesystem::path output = clips.Path() / "output.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    std::string error;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(error);
    ASSERT_NE(device, nullptr) << error;
    device->Play({clips.Make("tone", {}, std::vector<int>(2205, 12345)), 1, false});
    ASSERT_TRUE(Drains(*device));
    // Closes the device before the file is read, since SDL may write to it until then.
    device.reset();

    std::ifstream file(output, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // Copying the bytes into real 16-bit storage avoids reading a char buffer through a misaligned
    // pointer.
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 12345), 2 * 2205) << "every frame, both channels";
    // Silence around the tone is allowed, but no other value is.
    EXPECT_EQ(
        std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0 && s != 12345; }),
        0);
}

}  // namespace
