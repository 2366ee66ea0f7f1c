/*
 * Follows pictures from RGBA pixels to PNG files and back into Sprite objects, including the ways
 * each step can fail. Most tests write a file, load it by key through the catalog and compare
 * pixels or the logged error. Some files come straight from libpng or are patched byte by byte, so
 * reading is also tested on input that WritePng would not produce. The last tests take WritePng
 * alone: what it refuses, and whether its fast output decodes to the same picture.
 */
#include "engine/assets/sprite.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/file_bytes.h"
#include "engine/assets/png.h"
#include "engine/log/log.h"
#include "tests/engine/assets/asset_folder.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SpriteTest : public ::testing::Test {
protected:
    // Slashes in the key become folders: "Room1/Wall" is sprites/Room1/Wall.png.
    std::filesystem::path SpriteFile(std::string_view key) const {
        return folder_.Root() / "sprites" / (std::string(key) + ".png");
    }

    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    void WriteSprite(std::string_view key, int width, int height, const Bytes& rgba) const {
        std::filesystem::create_directories(SpriteFile(key).parent_path());
        std::string error;
        ASSERT_TRUE(WritePng(SpriteFile(key), width, height, rgba, error)) << error;
    }

    // Declared before catalog_, which takes its root during construction.
    test_support::AssetFolder folder_;
    AssetCatalog catalog_{folder_.Root()};
    LogCapture log_;
};

// Four distinct pixels, so that a flip or a channel swap shows.
const Bytes kTwoByTwo = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};

TEST_F(SpriteTest, PngWrittenAndLoadedBackKeepsEveryPixelInOrder) {
    WriteSprite("Room1/Wall", 2, 2, kTwoByTwo);
    const std::shared_ptr<Sprite> sprite = catalog_.Load<Sprite>("Room1/Wall");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name(), "Room1/Wall");
    EXPECT_EQ(sprite->Width(), 2);
    EXPECT_EQ(sprite->Height(), 2);
    EXPECT_EQ(sprite->Pixels(), kTwoByTwo);
    // Load hands out the same object again, while LoadFresh must build another one even though the
    // first is still held.
    EXPECT_EQ(catalog_.Load<Sprite>("Room1/Wall"), sprite);
    EXPECT_NE(catalog_.LoadFresh<Sprite>("Room1/Wall"), sprite);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SpriteTest, AnEmptyImageDataChunkIsValidAndChangesNothing) {
    WriteSprite("Whole", 2, 2, kTwoByTwo);
    Bytes bytes = test_support::ReadBytes(SpriteFile("Whole"));
    // 8 signature bytes, then the header chunk: 4 for the length, 4 for the type, 13 of data and 4
    // of checksum, 33 in all.
    constexpr std::size_t kAfterHeader = 33;  // signature and header chunk
    // A length of zero, the type and no data. The checksum covers type and data but not the
    // length, so here it is taken over the four letters alone.
    const Bytes emptyChunk = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};  // with its checksum
    bytes.insert(bytes.begin() + kAfterHeader, emptyChunk.begin(), emptyChunk.end());
    std::string error;
    const std::optional<PngImage> image = DecodePng(bytes, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->rgba, kTwoByTwo);
}

TEST_F(SpriteTest, EveryColourTypeAndDepthArrivesAsRgba8) {
    struct Case {
        const char* name;
        png_uint_32 format;
        Bytes stored;  // two pixels in `format`
        Bytes expected;
    };
    // Grey is repeated into red, green and blue, and a missing alpha becomes 255. The 16-bit
    // samples are the extremes 0xFFFF and 0, which read the same in either byte order. The palette
    // case stores indexes, so {1, 0} gives the second palette colour and then the first.
    const std::vector<Case> cases = {
        {"grey", PNG_FORMAT_GRAY, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
        {"grey and alpha", PNG_FORMAT_GA, {10, 128, 250, 0}, {10, 10, 10, 128, 250, 250, 250, 0}},
        {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"16-bit grey", PNG_FORMAT_LINEAR_Y, {0xFF, 0xFF, 0, 0}, {255, 255, 255, 255, 0, 0, 0, 255}},
        {"palette", PNG_FORMAT_RGB_COLORMAP, {1, 0}, {40, 50, 60, 255, 7, 8, 9, 255}},
    };
    const Bytes palette = {7, 8, 9, 40, 50, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // libpng's simplified interface expects a zeroed struct with the version filled in before
        // any call.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 1;
        image.format = c.format;
        // Two entries of three bytes each match the six bytes of the palette; the other formats
        // have no colour map.
        image.colormap_entries = c.format == PNG_FORMAT_RGB_COLORMAP ? 2 : 0;
        const std::filesystem::path file = SpriteFile(c.name);
        std::filesystem::create_directories(file.parent_path());
        // The first 0 keeps 16-bit samples from being reduced to 8 bits, and the second lets
        // libpng work out the row stride for tightly packed rows. A return of 0 means failure,
        // with the reason in image.message.
        ASSERT_NE(
            png_image_write_to_file(&image, file.string().c_str(), 0, c.stored.data(), 0, palette.data()), 0)
            << image.message;

        const std::shared_ptr<Sprite> sprite = catalog_.Load<Sprite>(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Pixels(), c.expected);
    }
}

TEST_F(SpriteTest, UnusableFilesAreNoneWithAnErrorNamingTheFile) {
    // Noisy pixels, so that the image data is most of the file and the cut falls inside it.
    Bytes noise(32 * 32 * 4);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // The remainder lies in 0..250 and so fits a byte; i = 7 gives 259 % 251 = 8.
        noise[i] = static_cast<std::uint8_t>(i * 37 % 251);
    }
    WriteSprite("Whole", 32, 32, noise);
    const Bytes whole = test_support::ReadBytes(SpriteFile("Whole"));
    // One pixel over the accepted side. The write must succeed, so the limit being tested belongs
    // to loading.
    WriteSprite("Huge", 8193, 1, Bytes(8193 * 4, 1));
    // One bit flipped inside the compressed pixels: the decoder alone would draw a wrong picture.
    Bytes flipped = whole;
    flipped[flipped.size() / 2] ^= 0x10;
    // Sizes a decoder would allocate before finding the data too short: a header claiming the largest
    // accepted picture over a few bytes of image data, and a chunk claiming half a gigabyte.
    WriteSprite("Small", 1, 1, Bytes(4, 1));
    const Bytes small = test_support::ReadBytes(SpriteFile("Small"));
    Bytes claimsLargest = small;
    for (const std::size_t at : {16, 20}) {  // width and height in the header chunk, big-endian
        // Width starts at byte 16, after the signature, chunk length and type; height starts at
        // 20. The upper two bytes of each are already zero in a 1x1 picture, so 0x20 0x00 at the
        // end makes 0x2000 = 8192.
        claimsLargest[at + 2] = 0x20;
        claimsLargest[at + 3] = 0x00;
    }
    // Covers the 4 type bytes and 13 data bytes, offsets 12 to 28. Without a matching checksum the
    // file would be turned down as damaged before its claimed size mattered.
    const auto crc = static_cast<std::uint32_t>(crc32(0, claimsLargest.data() + 12, 17));
    for (int i = 0; i < 4; ++i) {
        // Stored big-endian at offsets 29 to 32: i = 0 takes the top byte with a shift of 24, i =
        // 3 the lowest with a shift of 0.
        claimsLargest[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    constexpr std::size_t kAfterHeader = 33;  // signature and header chunk
    Bytes chunkClaimsTooMuch(small.begin(), small.begin() + kAfterHeader);
    // The length 0x20000000 is 536870912. Only two bytes follow the type, fewer than the four a
    // checksum takes, and the expected message counts 0 remaining.
    for (const char byte : {'\x20', '\0', '\0', '\0', 't', 'E', 'X', 't', 'a', 'b'}) {
        chunkClaimsTooMuch.push_back(static_cast<std::uint8_t>(byte));
    }

    struct Case {
        const char* key;
        std::optional<Bytes> content;  // none: the file written above
        std::string error;
    };
    // Each error is the start of the message, not all of it. The ClaimsLargest text stops where a
    // figure for the file itself would follow. Truncated loses the 12-byte end chunk and 88 bytes
    // before it.
    const std::vector<Case> cases = {
        {"Text", Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'}, "not a readable PNG"},
        {"Empty", Bytes{}, "not a readable PNG"},
        {"Truncated", Bytes(whole.begin(), whole.end() - 100), "damaged or cut short PNG"},
        {"Flipped", flipped, "damaged or cut short PNG (chunk \"IDAT\" fails its checksum)"},
        {"Huge", std::nullopt, "is 8193x1 pixels; at most 8192 a side are accepted"},
        {"ClaimsLargest", claimsLargest, "claims 8192x8192 pixels, more than its "},
        {"ChunkClaimsTooMuch", chunkClaimsTooMuch,
         "damaged or cut short PNG (chunk \"tEXt\" claims 536870912 bytes but only 0 remain)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Tests for presence, not size: the Empty case holds zero bytes and still writes a file,
        // while Huge holds nothing and keeps the one written earlier.
        if (c.content) {
            folder_.Write(std::string("sprites/") + c.key + ".png", *c.content);
        }
        log_.Clear();
        EXPECT_EQ(catalog_.Load<Sprite>(c.key), nullptr);
        // One failure gives exactly one line, and the checks below need entry 0 to exist.
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_EQ(log_.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log_.Lines()[0].text.starts_with(SpriteFile(c.key).string() + ": " + c.error))
            << log_.Lines()[0].text;
    }
}

TEST(SpriteFromPixels, TakesOnlyPixelsThatFitTheSize) {
    const std::shared_ptr<Sprite> sprite = Sprite::FromPixels("Shot", 2, 2, kTwoByTwo);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name(), "Shot");
    EXPECT_EQ(sprite->Width(), 2);
    EXPECT_EQ(sprite->Height(), 2);
    EXPECT_EQ(sprite->Pixels(), kTwoByTwo);

    // 2x2 needs 16 bytes and gets one too few; the next case needs 4 and gets one too many.
    EXPECT_EQ(Sprite::FromPixels("Short", 2, 2, Bytes(15)), nullptr);
    EXPECT_EQ(Sprite::FromPixels("Long", 1, 1, Bytes(5)), nullptr);
    EXPECT_EQ(Sprite::FromPixels("Empty", 0, 0, {}), nullptr);
    // The product -1 * -1 * 4 equals the 4 bytes given, so a check of the byte count alone would
    // let this through.
    EXPECT_EQ(Sprite::FromPixels("Negative", -1, -1, Bytes(4)), nullptr);
}

TEST(PngWriter, RefusesPixelsThatDoNotFitAndPlacesItCannotWrite) {
    const test_support::AssetFolder folder;
    std::string error;
    EXPECT_FALSE(WritePng(folder.Root() / "short.png", 2, 2, Bytes(12), error));
    EXPECT_EQ(error, "has 12 bytes of pixels; 2x2 RGBA needs 16");
    // No pixels are needed for 0x3 and none are given, so the refusal has to come from the size
    // itself.
    EXPECT_FALSE(WritePng(folder.Root() / "empty.png", 0, 3, {}, error));
    EXPECT_EQ(error, "cannot write an image of 0x3 pixels");

    const std::filesystem::path nowhere = folder.Root() / "no such folder" / "shot.png";
    // Keeps the message of the previous refusal from being mistaken for this one.
    error.clear();
    EXPECT_FALSE(WritePng(nowhere, 2, 2, kTwoByTwo, error));
    EXPECT_TRUE(error.starts_with("cannot be written")) << error;
    // A refused write must leave no file behind, whether the place or the pixels were at fault.
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "short.png"));
}

// Light compression splits taller pictures into bands compressed apart and joined; whatever the height
// and row order, the file reads back as the picture, top row first.
TEST(PngWriter, FastFilesReadBackAsThePictureWhateverTheirHeightAndRowOrder) {
    const test_support::AssetFolder folder;
    // An odd height cannot be divided into equal bands of an even number of rows, so 63, 257 and
    // 1001 would leave a shorter band at the end.
    for (const int height : {1, 63, 64, 257, 1001}) {
        const int width = 37;
        Bytes topDown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (std::size_t i = 0; i < topDown.size(); ++i) {
            // The low byte of i * 7919 repeats every 256 bytes; mixing in i >> 9 alters the
            // pattern every 512 bytes, so rows that are lost or joined in the wrong order show up.
            topDown[i] = static_cast<std::uint8_t>((i * 7919) ^ (i >> 9));
        }
        Bytes bottomUp;
        for (int y = height - 1; y >= 0; --y) {
            // A row is 37 * 4 = 148 bytes, so row 2 starts at byte 296. Taking rows from last to
            // first makes the bottom-up copy.
            const auto row = topDown.begin() + static_cast<std::ptrdiff_t>(y) * width * 4;
            bottomUp.insert(bottomUp.end(), row, row + width * 4);
        }
        // Both orders describe one picture, so both files must decode to topDown.
        for (const bool flipped : {false, true}) {
            SCOPED_TRACE(std::to_string(height) + (flipped ? " rows, bottom up" : " rows"));
            const std::filesystem::path file = folder.Root() / "fast.png";
            std::string error;
            ASSERT_TRUE(WritePng(file, width, height, flipped ? bottomUp : topDown, error,
                                 {.fast = true, .bottomUp = flipped}))
                << error;
            const auto bytes = ReadFileBytes(file);
            ASSERT_TRUE(bytes);
            const auto image = DecodePng(*bytes, error);
            ASSERT_TRUE(image) << error;
            EXPECT_EQ(image->height, height);
            EXPECT_TRUE(image->rgba == topDown);
        }
    }
    std::string error;
    const std::filesystem::path nowhere = folder.Root() / "no such folder" / "fast.png";
    // The fast path has to report an unwritable place just as the ordinary one does.
    EXPECT_FALSE(WritePng(nowhere, 2, 2, kTwoByTwo, error, {.fast = true}));
    EXPECT_TRUE(error.starts_with("cannot be written")) << error;
}

}  // namespace
}  // namespace engine
