/*
 * Checks the WAV reader behind AudioClip with files built byte by byte in memory. Chunk wraps a
 * body in a tag and size, Fmt and ExtensibleFmt build format chunks with it, and Wave joins
 * finished chunks into a RIFF form; their optional arguments let a test make one field wrong while
 * the rest stays valid. The fixture writes the bytes to a temporary folder and loads them through
 * an AssetCatalog, so a failure is seen as callers see it: a null clip and one error line that
 * starts with the file's path.
 */
#include "engine/assets/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/log/log.h"
#include "tests/engine/assets/asset_folder.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as RIFF requires whatever the host's byte order: 8000 (0x1F40)
// becomes 40 1F. Bits above the sixteenth are dropped.
void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
    // The low half goes first, so together with Put16 all four bytes run from least to most
    // significant.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One chunk; `claimedSize` overrides the true size to make a lying header. Odd bodies get their pad byte
// unless `pad` is false.
Bytes Chunk(std::string_view tag, const Bytes& body, std::int64_t claimedSize = -1, bool pad = true) {
    Bytes out(tag.begin(), tag.end());
    // A negative claim means "use the true size". The parameter is 64 bits wide so that 0xFFFFFFFF
    // can be claimed without being taken for -1.
    Put32(out, claimedSize < 0 ? static_cast<std::uint32_t>(body.size())
                               : static_cast<std::uint32_t>(claimedSize));
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets. The pad byte is not counted in the size field: a 3-byte
    // body has size 3 but takes 4 bytes after the header.
    if (pad && body.size() % 2 == 1) {
        out.push_back(0);
    }
    return out;
}

// Builds the 16-byte PCM format body. Unless `blockAlign` is given, the frame size is derived: 2
// channels of 16 bits make 2 * 16 / 8 = 4 bytes, and at 22050 Hz the byte rate is 88200.
Bytes Fmt(int channels, int rate, int bits, int format = 1, int blockAlign = -1) {
    Bytes body;
    Put16(body, static_cast<std::uint32_t>(format));
    Put16(body, static_cast<std::uint32_t>(channels));
    Put32(body, static_cast<std::uint32_t>(rate));
    Put32(body, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(body, static_cast<std::uint32_t>(blockAlign < 0 ? channels * bits / 8 : blockAlign));
    Put16(body, static_cast<std::uint32_t>(bits));
    return Chunk("fmt ", body);
}

// The extensible form of a format chunk, with the plain PCM sub-format.
Bytes ExtensibleFmt(int channels, int rate, int bits) {
    Bytes body = Fmt(channels, rate, bits, 0xFFFE);
    // Fmt returns a finished chunk, so its 8-byte tag and size are cut off, leaving the 16-byte
    // body to extend and wrap again.
    body.erase(body.begin(), body.begin() + 8);
    // The number of extension bytes that follow this field: 2 + 4 + 16 = 22.
    Put16(body, 22);
    Put16(body, static_cast<std::uint32_t>(bits));
    Put32(body, 0x3);
    const Bytes pcmSubFormat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), pcmSubFormat.begin(), pcmSubFormat.end());
    return Chunk("fmt ", body);
}

// A RIFF/WAVE form around `chunks`; `claimedSize` overrides the form's size.
Bytes Wave(std::initializer_list<Bytes> chunks, std::int64_t claimedSize = -1) {
    // The form's size covers this tag as well as the chunks, so it goes into the body handed to
    // Chunk.
    Bytes content = {'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks) {
        content.insert(content.end(), chunk.begin(), chunk.end());
    }
    return Chunk("RIFF", content, claimedSize);
}

class AudioClipTest : public ::testing::Test {
protected:
    std::filesystem::path WriteSound(std::string_view key, const Bytes& bytes) const {
        return folder_.Write("sounds/" + std::string(key) + ".wav", bytes);
    }

    test_support::AssetFolder folder_;
    AssetCatalog catalog_{folder_.Root()};
    LogCapture log_;
};

TEST_F(AudioClipTest, ReadsPcmPastUnknownAndOddSizedChunks) {
    const Bytes samples = {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00};
    // The 5-byte and 1-byte bodies are both padded. A reader that skipped only the stated size
    // would land one byte early and miss the fmt or data chunk that follows.
    WriteSound("Coin", Wave({Chunk("LIST", {'I', 'N', 'F', 'O', 'x'}), Fmt(2, 22050, 16), Chunk("junk", {1}),
                             Chunk("data", samples)}));
    const std::shared_ptr<AudioClip> clip = catalog_.Load<AudioClip>("Coin");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Coin");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->BitsPerSample(), 16);
    // 12 data bytes at 4 bytes a frame (2 channels of 16 bits) make 3 frames.
    EXPECT_EQ(clip->FrameCount(), 3u);
    EXPECT_DOUBLE_EQ(clip->Duration(), 3.0 / 22050);
    EXPECT_EQ(clip->Pcm(), samples);
    EXPECT_EQ(catalog_.Load<AudioClip>("Coin"), clip);
    EXPECT_NE(catalog_.LoadFresh<AudioClip>("Coin"), clip);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(AudioClipTest, AcceptsTheVariantsWritersProduce) {
    struct Case {
        const char* name;
        Bytes file;
        int channels;
        int bits;
        std::size_t frames;
    };
    const Bytes threeBytes = {1, 2, 3};
    // Frames are data bytes over frame size: "data before fmt" has 4 / 2 = 2, "extensible" 8 / 4 =
    // 2. "data before fmt" also means the samples cannot be interpreted until all chunks have been
    // seen.
    const std::vector<Case> cases = {
        {"8-bit mono", Wave({Fmt(1, 8000, 8), Chunk("data", threeBytes)}), 1, 8, 3},
        {"last pad byte missing", Wave({Fmt(1, 8000, 8), Chunk("data", threeBytes, -1, false)}), 1, 8, 3},
        {"data before fmt", Wave({Chunk("data", {1, 2, 3, 4}), Fmt(1, 8000, 16)}), 1, 16, 2},
        {"extensible", Wave({ExtensibleFmt(2, 8000, 16), Chunk("data", Bytes(8))}), 2, 16, 2},
        {"streamed, form size zero", Wave({Fmt(1, 8000, 8), Chunk("data", threeBytes)}, 0), 1, 8, 3},
        {"bytes after the form",
         [] {
             Bytes file = Wave({Fmt(1, 8000, 8), Chunk("data", {9, 9})});
             // Read as a chunk, these bytes would be the tag "tail" with a size of 0xFFFFFFFF. The
             // clip loads only if reading stops at the form's stated end.
             file.insert(file.end(), {'t', 'a', 'i', 'l', 0xFF, 0xFF, 0xFF, 0xFF});
             return file;
         }(),
         1, 8, 2},
        {"empty data", Wave({Fmt(1, 8000, 16), Chunk("data", {})}), 1, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as file name and key, so names must differ: the catalog would
        // return the kept clip of an earlier case with the same name.
        WriteSound(c.name, c.file);
        const std::shared_ptr<AudioClip> clip = catalog_.Load<AudioClip>(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), 8000);
        EXPECT_EQ(clip->BitsPerSample(), c.bits);
        EXPECT_EQ(clip->FrameCount(), c.frames);
    }
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(AudioClipTest, BrokenOrUnsupportedFilesAreNoneWithAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        Bytes file;
        std::string error;
    };
    const Bytes fourBytes = {1, 2, 3, 4};
    // The remaining count runs to the end of the form: for the unknown chunk it is its own 4 bytes
    // plus the 8 + 4 of the data chunk, 16 in all, and its unprintable tag byte is shown as "?".
    // The claim near 4 GiB would wrap if added to a 32-bit offset, so it must be compared with
    // what remains. In "partial frame", 6 bytes leave 2 over after one 4-byte frame.
    const std::vector<Case> cases = {
        {"lying data size", Wave({Fmt(1, 8000, 8), Chunk("data", fourBytes, 1000)}),
         R"(chunk "data" claims 1000 bytes but only 4 remain)"},
        {"lying data size near 4 GiB", Wave({Fmt(1, 8000, 8), Chunk("data", fourBytes, 0xFFFFFFFF)}),
         R"(chunk "data" claims 4294967295 bytes but only 4 remain)"},
        {"lying unknown chunk",
         Wave({Fmt(1, 8000, 8), Chunk("ab\x01z", fourBytes, 64), Chunk("data", fourBytes)}),
         R"(chunk "ab?z" claims 64 bytes but only 16 remain)"},
        {"not a wave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
        {"cut inside the header", {'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
        {"no format", Wave({Chunk("data", fourBytes)}), "has no fmt chunk"},
        {"no data", Wave({Fmt(1, 8000, 8)}), "has no data chunk"},
        {"short format", Wave({Chunk("fmt ", Bytes(10)), Chunk("data", fourBytes)}),
         "fmt chunk is too short"},
        {"float samples", Wave({Fmt(1, 8000, 32, 3), Chunk("data", fourBytes)}),
         "format 3 is not PCM; only 8- or 16-bit PCM is supported"},
        {"24-bit", Wave({Fmt(1, 8000, 24), Chunk("data", {1, 2, 3})}),
         "24-bit samples are not supported; only 8- or 16-bit PCM is"},
        {"no channels", Wave({Fmt(0, 8000, 16), Chunk("data", fourBytes)}),
         "fmt chunk has 0 channels at 8000 Hz"},
        {"no sample rate", Wave({Fmt(1, 0, 16), Chunk("data", fourBytes)}),
         "fmt chunk has 1 channels at 0 Hz"},
        {"wrong block size", Wave({Fmt(2, 8000, 16, 1, 2), Chunk("data", fourBytes)}),
         "fmt chunk gives 2 bytes a frame where 2 channels of 16 bits take 4"},
        {"partial frame", Wave({Fmt(2, 8000, 16), Chunk("data", Bytes(6))}),
         "data chunk of 6 bytes is not a whole number of 4-byte frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = WriteSound(c.name, c.file);
        // Empties the capture so that the count of one below belongs to this case alone.
        log_.Clear();
        EXPECT_EQ(catalog_.Load<AudioClip>(c.name), nullptr);
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_EQ(log_.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log_.Lines()[0].text, file.string() + ": " + c.error);
    }
}

}  // namespace
}  // namespace engine
