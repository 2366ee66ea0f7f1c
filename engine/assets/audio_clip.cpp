/*
 * Loads a sound in two steps, reading the whole file and then decoding it, and gives null if
 * either fails.
 */
#include "engine/assets/audio_clip.h"

#include <optional>
#include <utility>

#include "engine/assets/file_bytes.h"

namespace engine {

AudioClip::AudioClip(Token, std::string name, PcmSound sound)
    : name_(std::move(name)), sound_(std::move(sound)) {}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(AssetCatalog&, const std::filesystem::path& file,
                                                std::string_view key, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file);
    if (!bytes) {
        error = "cannot be read";
        return nullptr;
    }
    // DecodeWav is handed the caller's `error`, so a failed decode sets no text here.
    std::optional<PcmSound> sound = DecodeWav(*bytes, error);
    if (!sound) {
        return nullptr;
    }
    // Token lets make_shared use the public constructor while other code cannot name the type.
    return std::make_shared<AudioClip>(Token{}, std::string(key), std::move(*sound));
}

}  // namespace engine
