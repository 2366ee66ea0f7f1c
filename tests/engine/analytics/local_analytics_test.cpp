/*
 * Checks that LocalAnalytics appends each call as one JSON object per line to analytics.jsonl,
 * that an unwritable place costs a single warning, and that App makes it the current SDK for as
 * long as the App lives. The tests read the file back line by line through ReadLines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/analytics/local_analytics.h"
#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/time/virtual_time_source.h"
#include "tests/support/app_fixture.h"

namespace {

namespace fs = std::filesystem;

// A missing file gives an empty list, not an error, so callers must check the size before
// indexing.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));  // throws, failing the test, on a line that is not JSON
    }
    return lines;
}

// Checks the shape only: # stands for a digit, so month 99 would pass. The lengths are compared
// first because std::equal would otherwise read past the end of the shorter pattern.
bool IsUtcSecond(std::string_view text) {
    constexpr std::string_view kShape = "####-##-##T##:##:##Z";
    return text.size() == kShape.size() &&
           std::equal(text.begin(), text.end(), kShape.begin(), [](char t, char p) {
               // The cast is needed because isdigit is undefined for negative values, which a
               // plain char can hold.
               return p == '#' ? std::isdigit(static_cast<unsigned char>(t)) != 0 : t == p;
           });
}

TEST(LocalAnalytics, AppendsOneJsonObjectPerCallInOrder) {
    const test_support::TempFolder folder;
    {
        // The inner scope destroys the first object before the second opens the same folder, as
        // two runs of a program would.
        engine::LocalAnalytics first(folder.Path());
        first.Initialize();
        first.SetCustomDimension01("new_user_tag");
    }
    engine::LocalAnalytics second(folder.Path());
    second.Initialize();
    // The raw newline must be escaped or it would split the record in two. The byte FF is not
    // valid UTF-8 and comes back as EF BF BD, the replacement character U+FFFD.
    second.SetCustomDimension01("\"quoted\"\n\xff");

    const auto lines = ReadLines(folder.Path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u) << "a later run appends";
    for (const auto& line : lines) {
        EXPECT_TRUE(IsUtcSecond(line.at("time").get<std::string>())) << line;
    }
    EXPECT_EQ(lines[0].at("call"), "initialize");
    EXPECT_FALSE(lines[0].contains("value"));
    EXPECT_EQ(lines[1].at("call"), "set_custom_dimension_01");
    EXPECT_EQ(lines[1].at("value"), "new_user_tag");
    EXPECT_EQ(lines[3].at("value"), "\"quoted\"\n\xEF\xBF\xBD") << "bytes that are not UTF-8 are replaced";
}

TEST(LocalAnalytics, FolderThatCannotBeWrittenWarnsOnceAndCarriesOn) {
    const test_support::TempFolder root;
    // A plain file stands where the folder should be, so nothing can be created beneath it.
    std::ofstream(root.Path() / "a-file") << "x";
    engine::LocalAnalytics analytics(root.Path() / "a-file");
    const engine::LogCapture log;
    analytics.Initialize();
    analytics.SetCustomDimension01("new_user_tag");
    analytics.Initialize();
    // Three calls fail but only one line is logged.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text,
              "Analytics calls are not recorded: " + (root.Path() / "a-file" / "analytics.jsonl").string() +
                  " cannot be written");
}

TEST(LocalAnalytics, AppReportsToTheDataFolderByDefault) {
    const test_support::TempFolder root;
    engine::AppSettings settings;
    // This folder is not created here, so the file can only appear if the engine makes it.
    settings.platform.dataFolder = root.Path() / "data";
    {
        engine::App app(settings, std::make_unique<engine::VirtualTimeSource>());
        ASSERT_EQ(engine::AnalyticsSdk::Current(), &app.GetAnalytics());
        engine::AnalyticsSdk::Current()->Initialize();
    }
    // Destroying the App must clear the pointer, or later callers would reach a dead object.
    EXPECT_EQ(engine::AnalyticsSdk::Current(), nullptr);
    EXPECT_EQ(ReadLines(root.Path() / "data" / "analytics.jsonl").size(), 1u);
}

}  // namespace
