/*
 * Checks how AssetCatalog maps keys to files and which objects it keeps. Each test writes real
 * files below a temporary root, asks the catalog for them by key, and compares object identity,
 * contents and captured log lines. TextAsset covers the ordinary path of load, fresh load and
 * unload, while Scripted lets a test supply the loading function and so reach re-entrant and
 * throwing loads. An empty log is part of the expected result in most tests, since a missing or
 * refused key is reported by null alone.
 */
#include "engine/assets/asset_catalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/text_asset.h"
#include "engine/log/log.h"
#include "tests/engine/assets/asset_folder.h"

namespace engine {
namespace {

class AssetCatalogTest : public ::testing::Test {
protected:
    test_support::AssetFolder folder_;
    // Initialised from folder_, so it has to be declared after it.
    AssetCatalog catalog_{folder_.Root() / "content"};
    LogCapture log_;
};

TEST_F(AssetCatalogTest, LoadKeepsOneObjectPerKeyAndLoadFreshReadsAgain) {
    folder_.Write("content/text/Room2/Sofa.json", "first");
    const std::shared_ptr<TextAsset> loaded = catalog_.Load<TextAsset>("Room2/Sofa");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, "Room2/Sofa");

    // Changing the file between loads tells a kept object from a re-read one: Load must still give
    // "first", LoadFresh "second".
    folder_.Write("content/text/Room2/Sofa.json", "second");
    EXPECT_EQ(catalog_.Load<TextAsset>("Room2/Sofa"), loaded);
    EXPECT_EQ(loaded->text, "first");

    const std::shared_ptr<TextAsset> fresh = catalog_.LoadFresh<TextAsset>("Room2/Sofa");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, loaded);
    EXPECT_EQ(fresh->text, "second");
    EXPECT_NE(catalog_.LoadFresh<TextAsset>("Room2/Sofa"), fresh);
    EXPECT_EQ(catalog_.Load<TextAsset>("Room2/Sofa"), loaded) << "a fresh load must not replace the kept one";

    // The first call drops the kept object and returns true; the second finds nothing to drop and
    // returns false.
    EXPECT_TRUE(catalog_.Unload<TextAsset>("Room2/Sofa"));
    EXPECT_FALSE(catalog_.Unload<TextAsset>("Room2/Sofa"));
    const std::shared_ptr<TextAsset> reloaded = catalog_.Load<TextAsset>("Room2/Sofa");
    EXPECT_NE(reloaded, loaded);
    EXPECT_EQ(reloaded->text, "second");
    EXPECT_EQ(loaded->text, "first") << "holders keep what they had";
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(AssetCatalogTest, MissingKeyIsNoneWithoutALogLine) {
    EXPECT_EQ(catalog_.Load<TextAsset>("Nothing"), nullptr);
    EXPECT_EQ(catalog_.LoadFresh<TextAsset>("Room9/Nothing"), nullptr);
    EXPECT_TRUE(log_.Lines().empty());
}

// Each key would reach an existing file if it were joined to the root as it stands.
TEST_F(AssetCatalogTest, KeysOutsideTheRootAreRefused) {
    folder_.Write("content/outside.json", "outside the folder");
    folder_.Write("content/text/a/b.json", "through an empty segment");
    folder_.Write("content/text/a\\b.json", "backslash");
    folder_.Write("content/text/.json", "empty key");
    folder_.Write("content/text/x.json", "x");
    // Written without ".json", as the catalog adds the extension to a key itself; with it added,
    // this path names the file written above.
    const std::string absolute = (folder_.Root() / "content/outside").string();

    for (const std::string& key : std::vector<std::string>{"../outside", "a//b", "a\\b", "", "./x", "a/../x",
                                                           "x/", "/" + absolute, absolute}) {
        EXPECT_FALSE(AssetCatalog::IsValidKey(key)) << key;
        EXPECT_EQ(catalog_.Load<TextAsset>(key), nullptr) << key;
    }
    // The same file loads under its plain key, so "./x", "a/../x" and "x/" were refused for their
    // form and not because the file was absent.
    EXPECT_NE(catalog_.Load<TextAsset>("x"), nullptr);
    EXPECT_TRUE(log_.Lines().empty());
}

// A kind whose loading is set by each test.
struct Scripted {
    static constexpr std::string_view kFolder = "scripted";
    static constexpr std::string_view kExtension = ".txt";
    // Shared by all tests, so each one sets it before loading; calling an empty std::function
    // throws std::bad_function_call.
    static inline std::function<std::shared_ptr<Scripted>(AssetCatalog&, std::string_view)> load;

    static std::shared_ptr<Scripted> LoadAsset(AssetCatalog& catalog, const std::filesystem::path&,
                                               std::string_view key, std::string&) {
        return load(catalog, key);
    }
};

TEST_F(AssetCatalogTest, AnAssetAskingForItselfIsRefusedNamingTheFile) {
    // The file has to exist, though its content is not used: a missing key would give null with no
    // log line.
    const std::filesystem::path file = folder_.Write("content/scripted/Loop.txt", "");
    Scripted::load = [](AssetCatalog& catalog, std::string_view key) {
        return catalog.Load<Scripted>(key) ? std::make_shared<Scripted>() : nullptr;
    };
    EXPECT_EQ(catalog_.Load<Scripted>("Loop"), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, file.string() + ": refers to itself while loading"));
}

TEST_F(AssetCatalogTest, ALoadThatThrowsLeavesTheKeyLoadable) {
    folder_.Write("content/scripted/Flaky.txt", "");
    // The return type is spelled out because a body that only throws would deduce void, which does
    // not fit the std::function.
    Scripted::load = [](AssetCatalog&, std::string_view) -> std::shared_ptr<Scripted> {
        throw std::runtime_error("out of memory");
    };
    EXPECT_THROW(catalog_.Load<Scripted>("Flaky"), std::runtime_error);

    Scripted::load = [](AssetCatalog&, std::string_view) { return std::make_shared<Scripted>(); };
    // Shows that the exception left no "still loading" state behind; otherwise this call would be
    // refused as a self-reference.
    EXPECT_NE(catalog_.Load<Scripted>("Flaky"), nullptr);
    EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
}  // namespace engine
