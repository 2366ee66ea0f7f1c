/*
 * Copies the shipped assets to a temporary folder, breaks one level template there and runs the
 * program on the copy, expecting a failed start whose message gives the template's name and path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/platform.h"
#include "tests/apps/program_run.h"
#include "tests/support/app_fixture.h"

namespace {

namespace fs = std::filesystem;

// The shipped content with the second level's root stripped of its LevelBehaviour.
TEST(LevelTemplatesCheck, ALevelWithoutItsBehaviourStopsTheStartNamingTheTemplate) {
    const test_support::TempFolder folder;
    const fs::path assets = folder.Path() / "assets";
    fs::copy(engine::Platform::FindAssetsFolder(), assets, fs::copy_options::recursive);
    const fs::path level = assets / "templates" / "Level2.json";
    nlohmann::json root = nlohmann::json::parse(std::ifstream(level));
    auto& components = root["components"];
    // The erase below goes by index, so this pins what sits first; a reordered template fails here
    // rather than losing some other component.
    ASSERT_EQ(components.at(0)["type"], "LevelBehaviour");
    components.erase(0);
    // The unnamed stream closes, and so flushes, at the end of this statement, before the program
    // reads the file.
    std::ofstream(level) << root.dump(1);

    const apps_test::ProgramRun run =
        apps_test::RunProgram("--headless --frames 1 --data-dir " + (folder.Path() / "data").string(),
                              "ROOM_RUNNER_ASSETS=" + assets.string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("template \"Level2\" (" + level.string() +
                              ") has no LevelBehaviour on its root object"),
              std::string::npos)
        << run.output;
}

}  // namespace
