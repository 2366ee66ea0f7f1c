/*
 * Writes material JSON into a temporary asset folder and loads it by key through an AssetCatalog,
 * checking the fields read, the defaults and the errors logged. SetUp first puts one good and one
 * broken sprite beside the materials, so that a texture key can succeed, be missing or fail to
 * decode. Each test then writes its material file, loads it and looks at the result together with
 * the captured log.
 */
#include "engine/assets/material.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/png.h"
#include "engine/log/log.h"
#include "tests/engine/assets/asset_folder.h"

namespace engine {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // WritePng does not create missing folders, so the sprite's folder has to be there first.
        std::filesystem::create_directories(folder_.Root() / "sprites/Room1");
        std::string error;
        ASSERT_TRUE(WritePng(folder_.Root() / "sprites/Room1/Sky.png", 1, 1,
                             std::vector<std::uint8_t>{1, 2, 3, 4}, error))
            << error;
        // The name ends in .png but the content does not decode, which separates "cannot be
        // loaded" from "not found" in the error cases.
        folder_.Write("sprites/Broken.png", "not a png");
    }

    // Returns the path written, because the expected messages begin with it. The key "Room1"
    // becomes materials/Room1.json.
    std::filesystem::path WriteMaterial(std::string_view key, std::string_view json) const {
        return folder_.Write("materials/" + std::string(key) + ".json", json);
    }

    // Must stay ahead of catalog_, whose initializer asks it for the root folder.
    test_support::AssetFolder folder_;
    AssetCatalog catalog_{folder_.Root()};
    LogCapture log_;
};

TEST_F(MaterialTest, ReadsEveryFieldAndSharesTheCatalogsSprite) {
    WriteMaterial("Room1",
                  R"({"color": "#FF800040", "texture": "Room1/Sky", "renderQueue": 1000, "shader": "sky"})");
    const std::shared_ptr<Material> material = catalog_.Load<Material>("Room1");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, "Room1");
    // The hex digits are red, green, blue, alpha: FF is 1, 80 is 128/255, 00 is 0 and 40 is
    // 64/255.
    EXPECT_EQ(material->color, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    EXPECT_EQ(material->renderQueue, 1000);
    EXPECT_EQ(material->shader, "sky");
    ASSERT_NE(material->texture, nullptr);
    // Compares pointers, so a second copy of the sprite with equal pixels would fail.
    EXPECT_EQ(material->texture, catalog_.Load<Sprite>("Room1/Sky"));
    EXPECT_EQ(material->texture->Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));

    // A recolouring is seen by everyone holding the material.
    material->color = Color::Red();
    EXPECT_EQ(catalog_.Load<Material>("Room1")->color, Color::Red());
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(MaterialTest, OmittedFieldsTakeTheirDefaults) {
    WriteMaterial("Plain", "{}");
    WriteMaterial("Tinted", R"({"color": [0.5, 0.25, 0, 1]})");
    const std::shared_ptr<Material> plain = catalog_.Load<Material>("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->color, Color::White());
    EXPECT_EQ(plain->texture, nullptr);
    EXPECT_EQ(plain->renderQueue, 2000);
    EXPECT_EQ(plain->shader, "standard");

    const std::shared_ptr<Material> tinted = catalog_.Load<Material>("Tinted");
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->color, (Color{0.5f, 0.25f, 0.0f, 1.0f}));
}

TEST_F(MaterialTest, BadContentIsNoneWithAnErrorNamingTheFileAndTheField) {
    const std::string colorError =
        R"(field "color" must be "#RRGGBBAA" or [r, g, b, a] with each channel in 0..1)";
    // Values of the wrong type, count or range: 255 lies outside 0..1, and 3000000000 is above
    // 2147483647, the largest 32-bit signed integer. The key "../sprites/Room1/Sky" would lead
    // back to the existing Sky.png, yet it has to be reported as not found.
    struct Case {
        const char* json;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"({"colour": "#FF0000FF"})", R"(unknown field "colour")"},
        {R"({"color": "red"})", colorError},
        {R"({"color": [1, 0, 0]})", colorError},
        {R"({"color": [255, 0, 0, 255]})", colorError},
        {R"({"color": [1, "0", 0, 1]})", colorError},
        {R"({"renderQueue": "2000"})", R"(field "renderQueue" must be an integer)"},
        {R"({"renderQueue": 2000.5})", R"(field "renderQueue" must be an integer)"},
        {R"({"renderQueue": 3000000000})", R"(field "renderQueue" must be an integer)"},
        {R"({"shader": 5})", R"(field "shader" must be a non-empty string)"},
        {R"({"texture": 3})", R"(field "texture" must be a sprite key (a non-empty string))"},
        {R"({"texture": "Room9/Missing"})", R"(texture sprite "Room9/Missing" not found)"},
        {R"({"texture": "../sprites/Room1/Sky"})", R"(texture sprite "../sprites/Room1/Sky" not found)"},
        {R"({"texture": "Broken"})", R"(texture sprite "Broken" cannot be loaded)"},
        {"[1, 2]", "must hold a JSON object"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].json);
        // A new key for each case keeps an earlier load from answering for this one.
        const std::string key = "Bad" + std::to_string(i);
        const std::filesystem::path file = WriteMaterial(key, cases[i].json);
        // Leaves only lines from the load below, so a message from an earlier case cannot satisfy
        // the check.
        log_.Clear();
        EXPECT_EQ(catalog_.Load<Material>(key), nullptr);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, file.string() + ": " + cases[i].error));
    }
}

TEST_F(MaterialTest, MalformedJsonIsNoneWithAnErrorNamingTheFile) {
    const std::filesystem::path file = WriteMaterial("Cut", R"({"color": )");
    EXPECT_EQ(catalog_.Load<Material>("Cut"), nullptr);
    // Has to be an ASSERT, since the lines below read entry 0.
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log_.Lines()[0].text.starts_with(file.string() + ": is not valid JSON (parse error"))
        << log_.Lines()[0].text;
}

}  // namespace
}  // namespace engine
