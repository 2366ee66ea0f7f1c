/*
 * Covers how game data is read, saved and regenerated, then the helpers beneath. JsonInAndroid
 * keeps the player's copy as a file in the data folder and JsonInIos keeps it as text in
 * engine::Prefs; both start from the configuration when there is no copy yet. A configuration that
 * is missing is converted from its workbook into the data folder and read from there. The fixture
 * resets the singletons and writes one configuration before each test, and the log capture shows
 * which path was taken.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/component.h"
#include "engine/templates/component_registry.h"
#include "src/core/mono_singleton.h"
#include "src/data/io_extend.h"
#include "src/data/json_in_android.h"
#include "src/data/json_in_ios.h"
#include "src/data/json_manager.h"
#include "src/data/reflect_extend.h"
#include "src/data/string_extend.h"
#include "tests/engine/xlsx/xlsx_fixture.h"
#include "tests/support/app_fixture.h"

namespace VellFramework {

// The defaulted comparison lets whole lists of rows be compared with EXPECT_EQ. The JSON macro
// below must stay in this namespace, since nlohmann/json finds its conversion functions through
// the type's own namespace.
struct LevelRow {
    int id = 0;
    std::string name;
    bool operator==(const LevelRow&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LevelRow, id, name)

struct ReflectProbe : engine::Component {
    int speed = 0;
};

}  // namespace VellFramework

namespace {

using engine::LogLevel;
using VellFramework::IOExtend;
using VellFramework::LevelRow;
using Rows = std::vector<LevelRow>;

// The UTF-8 byte order mark. Files written by the code under test are expected to begin with it,
// while text kept in the preferences has none.
const std::string kBom = "\xEF\xBB\xBF";
const char* kPath = "Data/Level_Config";

// Binary mode keeps the bytes as they are, mark and line ends included. A file that cannot be
// opened reads as empty text.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StorageTest : public test_support::AppFixture {
protected:
    StorageTest() : AppFixture(test_support::Content::Scratch) {}
    void SetUp() override {
        // Singletons outlive a test, so a JsonManager made by an earlier one would otherwise be
        // carried over into this one.
        VellFramework::MonoSingletonRegistry::ResetAll();
        // The configuration starts with the mark too, so each test that reads it also shows that
        // the mark does not upset the parser.
        WriteContent("text/Data/Level_Config.json", kBom + R"([{"id":1,"name":"a"},{"id":2,"name":"b"}])");
    }
    static std::filesystem::path Data() { return engine::Platform::Current()->DataFolder(); }

    // The same rows as in the configuration text written by SetUp; the two must be changed
    // together.
    const Rows config_ = {{1, "a"}, {2, "b"}};
    engine::LogCapture log_;
};

TEST_F(StorageTest, FileStorageSeedsFromTheConfigurationThenKeepsThePlayersCopy) {
    VellFramework::JsonManager& json = *VellFramework::JsonManager::VInstance();
    const std::filesystem::path file = Data() / "Data/Level_Config.json";
    // No player's copy exists yet, so this read returns the configuration and also writes it to
    // the data folder, as the next check shows.
    EXPECT_EQ(json.ReaderData<Rows>(kPath), config_);
    EXPECT_EQ(Slurp(file), kBom + R"([{"id":1,"name":"a"},{"id":2,"name":"b"}])");

    // A shorter text replaces the whole file.
    EXPECT_TRUE(json.WriterJson(Rows{{9, "z"}}, kPath));
    EXPECT_EQ(Slurp(file), kBom + R"([{"id":9,"name":"z"}])");
    EXPECT_EQ(json.ReaderData<Rows>(kPath), (Rows{{9, "z"}}));
    // ReaderConfig goes past the player's copy: it still gives the two original rows after the
    // copy has become one.
    EXPECT_EQ(json.ReaderConfig<Rows>(kPath), config_);
    EXPECT_TRUE(log_.Contains(LogLevel::Info, kPath));
}

TEST_F(StorageTest, FileStoragePassesOnTextThatDoesNotMap) {
    VellFramework::JsonInAndroid storage;
    std::filesystem::create_directories(Data() / "Data");
    // Valid JSON of the wrong shape: an object where a list of rows is wanted. File storage lets
    // the exception through and does not fall back to the configuration, unlike the preference
    // storage below.
    std::ofstream(Data() / "Data/Level_Config.json") << R"({"id":"not a number"})";
    EXPECT_THROW(storage.ReaderData<Rows>(kPath), nlohmann::json::exception);
    // A write that cannot happen (the data file's place is a folder) is false, not an exception.
    std::filesystem::create_directories(Data() / "Blocked.json");
    EXPECT_FALSE(storage.WriterJson(config_, "Blocked"));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "The file is <color='red'>fail</color> generated==>" +
                                                   (Data() / "Blocked.json").string()));
}

TEST_F(StorageTest, PreferenceStorageRecoversFromABadStoredText) {
    VellFramework::JsonInIos storage;
    EXPECT_EQ(storage.ReaderData<Rows>(kPath), config_);
    // The first read has also stored the rows, here in compact form and under the path itself as
    // the key.
    EXPECT_EQ(engine::Prefs::GetString(kPath), R"([{"id":1,"name":"a"},{"id":2,"name":"b"}])");

    EXPECT_TRUE(storage.WriterJson(Rows{{5, "e"}}, kPath));
    EXPECT_EQ(storage.ReaderData<Rows>(kPath), (Rows{{5, "e"}}));

    // The first text does not parse at all; the second parses but is no list of rows. Both must
    // lead back to the configuration.
    for (const char* bad : {"{broken", R"({"id":"x"})"}) {
        engine::Prefs::SetString(kPath, bad);
        EXPECT_EQ(storage.ReaderData<Rows>(kPath), config_) << bad;
    }
    EXPECT_EQ(storage.ReaderConfig<Rows>(kPath), config_);
}

TEST_F(StorageTest, AMissingConfigurationIsRegeneratedFromItsWorkbookAndThenRead) {
    using test_support::CellValue;
    // The part of the name before the underscore selects the workbook: Level_Other, Level_Data and
    // Level_Prefs below are all served by Level.xlsx.
    const std::filesystem::path book =
        engine::Platform::Current()->StreamingAssetsFolder() / "Data/Level.xlsx";
    std::filesystem::create_directories(book.parent_path());
    test_support::WriteWorkbook(
        book, {{"S", {{CellValue{std::string("int")}}, {CellValue{std::string("id")}}, {3.0}}}});

    VellFramework::JsonInAndroid files;
    EXPECT_EQ(files.ReaderConfig<nlohmann::json>("Data/Level_Other"), nlohmann::json({{"id", 3}}));
    // A sheet with a single record becomes one object, not a list of one. The result is written
    // under Resources in the data folder, with the mark and indentation.
    EXPECT_EQ(Slurp(Data() / "Resources/Data/Level_Other.json"), kBom + "{\n  \"id\":3\n}");
    EXPECT_TRUE(log_.Contains(LogLevel::Info, (Data() / "Resources/Data").string()));
    // The player's copy is seeded from it, by either storage.
    EXPECT_EQ(files.ReaderData<nlohmann::json>("Data/Level_Data"), nlohmann::json({{"id", 3}}));
    EXPECT_EQ(VellFramework::JsonInIos().ReaderData<nlohmann::json>("Data/Level_Prefs"),
              nlohmann::json({{"id", 3}}));

    // The copy is read again as long as its workbook stays as it was; a changed workbook (an update of
    // the application) is converted again; one that cannot be converted leaves the copy from before.
    const auto conversions = [this] {
        // Counts the log lines that name the output folder, one for each conversion, which tells a
        // conversion apart from a read of the existing copy.
        return log_.Count(LogLevel::Info, (Data() / "Resources/Data").string());
    };
    // The reads above have converted already, so only the difference from this count means
    // anything.
    const int before = conversions();
    EXPECT_EQ(files.ReaderConfig<nlohmann::json>("Data/Level_Other"), nlohmann::json({{"id", 3}}));
    EXPECT_EQ(conversions(), before);
    test_support::WriteWorkbook(
        book, {{"S", {{CellValue{std::string("int")}}, {CellValue{std::string("id")}}, {4.0}}}});
    EXPECT_EQ(files.ReaderConfig<nlohmann::json>("Data/Level_Other"), nlohmann::json({{"id", 4}}));
    EXPECT_EQ(conversions(), before + 1);
    // The workbook differs again, so a conversion is tried and fails; value 4 from the last good
    // one must survive.
    std::ofstream(book, std::ios::binary | std::ios::trunc) << "not a workbook";
    EXPECT_EQ(files.ReaderConfig<nlohmann::json>("Data/Level_Other"), nlohmann::json({{"id", 4}}));
    EXPECT_EQ(Slurp(Data() / "Resources/Data/Level_Other.json"), kBom + "{\n  \"id\":4\n}");
    // The message ends with a reason in brackets that is not pinned here, so only its start is
    // compared.
    EXPECT_TRUE(
        std::any_of(log_.Lines().begin(), log_.Lines().end(), [&](const engine::LogCapture::Line& line) {
            return line.level == LogLevel::Error &&
                   line.text.starts_with(book.string() + " changed but cannot be converted (");
        }));

    // Once regenerated, the copy is what later runs read, even without the workbook.
    std::filesystem::remove(book);
    EXPECT_EQ(files.ReaderConfig<nlohmann::json>("Data/Level_Other"), nlohmann::json({{"id", 4}}));

    // Neither a configuration, an earlier copy nor a workbook exists for this name, so there is
    // nothing to return. The log gives the absolute path of the workbook that was looked for.
    EXPECT_THROW(files.ReaderConfig<nlohmann::json>("Data/Config"), std::runtime_error);
    const std::filesystem::path expected =
        engine::Platform::Current()->StreamingAssetsFolder() / "Data/Config.xlsx";
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Not File: " + std::filesystem::absolute(expected).string()));
}

TEST_F(StorageTest, FileHelpers) {
    const std::filesystem::path root = Data() / "io";
    const std::string file = (root / "a/b/c.json").string();
    // None of the folders a/b exist yet; writing creates them.
    EXPECT_TRUE(IOExtend::WriteOrCreat(file, "first, longer text"));
    EXPECT_TRUE(IOExtend::WriteOrCreat(file, "second"));
    // WriteOrCreat adds the mark and Read takes it off again, so callers of the pair do not see
    // it.
    EXPECT_EQ(Slurp(file), kBom + "second");
    EXPECT_EQ(IOExtend::Read(file), "second");
    // One entry in the folder means that no temporary file remains next to the finished one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "a/b"), {}), 1)
        << "no file left beside";

    // A failed write keeps the previous content.
    std::filesystem::create_directories(root / "a/b/dir.json");
    // A folder already has the target's name, so the write cannot be completed and throws.
    EXPECT_THROW(IOExtend::WriteOrCreat((root / "a/b/dir.json").string(), "x"), std::exception);
    EXPECT_EQ(IOExtend::Read(file), "second");
    EXPECT_THROW(IOExtend::Read((root / "absent").string()), std::runtime_error);

    // DeleteFile removes the whole folder that holds the file, here a/b together with dir.json,
    // and stops there: a stays.
    IOExtend::DeleteFile(file);
    EXPECT_FALSE(std::filesystem::exists(root / "a/b"));
    EXPECT_TRUE(std::filesystem::exists(root / "a"));

    // No folder part: the working folder is never deleted.
    const std::filesystem::path working = std::filesystem::current_path();
    IOExtend::DeleteFile("c.json");
    EXPECT_TRUE(std::filesystem::exists(working));
}

TEST(StringExtendTest, LowerCamelCase) {
    // Surrounding white space is dropped and only the first letter is lowered, so LevelData keeps
    // its capital D. Text of nothing but white space has no first letter left and throws.
    EXPECT_EQ(VellFramework::StringExtend::ToLowerCamelCase("  Name \t"), "name");
    EXPECT_EQ(VellFramework::StringExtend::ToLowerCamelCase("X"), "x");
    EXPECT_EQ(VellFramework::StringExtend::ToLowerCamelCase("LevelData"), "levelData");
    EXPECT_THROW(VellFramework::StringExtend::ToLowerCamelCase("   "), std::invalid_argument);
}

TEST(ReflectExtendTest, FindsDataClassesAndComponentsOfTheGame) {
    using VellFramework::ReflectExtend;
    // Data classes give their property names by hand here, and GetScriptProperty returns them in
    // this order.
    ReflectExtend::RegisterDataType<LevelRow>({"id", "name"});
    engine::ComponentRegistry::Global()
        .Register<VellFramework::ReflectProbe>("ReflectProbe")
        .Field("speed", &VellFramework::ReflectProbe::speed);

    const auto data = ReflectExtend::GetScript("LevelRow");
    ASSERT_TRUE(data);
    // Found by the short name, but the full name carries the namespace, joined with a dot instead
    // of two colons.
    EXPECT_EQ(data->fullName, "VellFramework.LevelRow");
    EXPECT_THAT(ReflectExtend::GetScriptProperty(*data), ::testing::ElementsAre("id", "name"));

    // This name was not registered as a data type: it is found through the global component
    // registry, and its properties are the registered fields.
    const auto component = ReflectExtend::GetScript("ReflectProbe");
    ASSERT_TRUE(component);
    EXPECT_THAT(ReflectExtend::GetScriptProperty(*component), ::testing::ElementsAre("speed"));

    EXPECT_FALSE(ReflectExtend::GetScript("Nothing"));
}

}  // namespace
