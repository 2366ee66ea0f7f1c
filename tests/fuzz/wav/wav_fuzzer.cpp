// The WAVE reader: any bytes are refused with a message or read as 8- or 16-bit PCM whose samples are a
// whole number of frames.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/assets/wav.h"
#include "tests/fuzz/support/require.h"

using fuzz_support::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<engine::PcmSound> sound = engine::DecodeWav(std::span(data, size), error);
    if (!sound) {
        Require(!error.empty(), "a refused file came without a message");
        return 0;
    }
    Require(sound->bitsPerSample == 8 || sound->bitsPerSample == 16, "samples are neither 8 nor 16 bits");
    Require(sound->channels > 0 && sound->sampleRate > 0, "a sound without channels or rate was read");
    const auto frameBytes = static_cast<std::size_t>(sound->channels) * (sound->bitsPerSample / 8);
    Require(sound->bytes.size() % frameBytes == 0, "the samples are not a whole number of frames");
    Require(sound->bytes.size() <= size, "more samples were read than the file holds");
    return 0;
}
