/*
 * Holds one decoded sound and derives its length from the raw bytes. LoadAsset is the way to make
 * one, and the clip offers no way to change its samples afterwards.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/wav.h"

namespace engine {

class AssetCatalog;

// A sound effect read from a WAVE file: interleaved 8-bit unsigned or 16-bit signed PCM frames.
class AudioClip {
    struct Token {
        // Explicit, so that a bare {} cannot stand in for the private type.
        explicit Token() = default;
    };

public:
    static constexpr std::string_view kFolder = "sounds";
    static constexpr std::string_view kExtension = ".wav";

    static std::shared_ptr<AudioClip> LoadAsset(AssetCatalog& catalog, const std::filesystem::path& file,
                                                std::string_view key, std::string& error);

    AudioClip(Token, std::string name, PcmSound sound);

    const std::string& Name() const { return name_; }
    int Channels() const { return sound_.channels; }
    int SampleRate() const { return sound_.sampleRate; }
    int BitsPerSample() const { return sound_.bitsPerSample; }
    // Whole frames only; leftover bytes are dropped by the division. In 16-bit stereo a frame is 2
    // * 2 = 4 bytes, so 176400 bytes are 44100 frames, or one second at 44100 Hz.
    std::size_t FrameCount() const { return sound_.bytes.size() / FrameBytes(); }
    double Duration() const { return static_cast<double>(FrameCount()) / sound_.sampleRate; }  // seconds
    // The reference is valid only while the clip lives.
    const std::vector<std::uint8_t>& Pcm() const { return sound_.bytes; }

private:
    std::size_t FrameBytes() const {
        return static_cast<std::size_t>(sound_.channels) * (sound_.bitsPerSample / 8);
    }

    std::string name_;
    PcmSound sound_;
};

}  // namespace engine
