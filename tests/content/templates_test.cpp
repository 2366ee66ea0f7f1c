#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/templates/instantiate.h"
#include "src/data/pref_keys.h"
#include "src/level/furniture.h"
#include "src/pools/res_manager.h"
#include "tests/content/content_fixture.h"

namespace content_test {
namespace {

// The game's templates by key, besides the panels and the scene (written and tested with the interface
// and the scene): these and every template in the folders of the parts they are built from.
const std::set<std::string> kTopLevel = {
    "Level1", "Level2",        "Level3",    "Room1",         "Room2",
    "Room3",  "MoneyOnPeople", "CostMoney", "ShowMoneyText", "MagicPillarBlastBlue",
    "Cool",   "Cute",          "Happy",     "Kiss",          "AudioSource"};
const std::set<std::string> kPartFolders = {"Props", "Scenery", "Characters"};

std::set<std::string> ContentTemplateKeys() {
    const std::filesystem::path folder = engine::Platform::Current()->AssetsFolder() / "templates";
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::filesystem::path relative = entry.path().lexically_relative(folder);
        if (entry.is_regular_file() && entry.path().extension() == ".json" &&
            kPartFolders.contains(relative.begin()->string())) {
            keys.insert(std::filesystem::path(relative).replace_extension().generic_string());
        }
    }
    return keys;
}

void ExpectNoErrors(const engine::LogCapture& log, const std::string& key) {
    for (const auto& line : log.Lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << key << ": " << line.text;
    }
}

using ContentTemplates = ShippedContent;

TEST_F(ContentTemplates, EveryTemplateLoadsAndInstantiatesWithoutAnError) {
    std::set<std::string> keys = ContentTemplateKeys();
    EXPECT_TRUE(keys.contains("Props/BuyDoor"));
    EXPECT_TRUE(keys.contains("Characters/Runner"));
    keys.insert(kTopLevel.begin(), kTopLevel.end());
    engine::SceneObject& holder = Scene().CreateObject("Holder");
    for (const std::string& key : keys) {
        engine::LogCapture log;
        const auto source = VellFramework::ResManager::VInstance()->Load<engine::Template>(key);
        ASSERT_TRUE(source) << key;
        engine::SceneObject* made = engine::Instantiate(*source, &holder.GetTransform());
        EXPECT_TRUE(made) << key;
        StepFrames(1);
        ExpectNoErrors(log, key);
        if (made) {
            engine::Destroy(*made);
        }
        StepFrames(1);
    }
}

// The doors show a picture per item, the HUD a preview per room and the level a sky per room. Item
// names are saved keys shared by all rooms: a name used twice, or one of the fixed keys, would mix
// saved states.
TEST_F(ContentTemplates, EveryRoomHasItsPicturesAndItemsOwnTheirSavedKeys) {
    VellFramework::ResManager& resources = *VellFramework::ResManager::VInstance();
    engine::SceneObject& holder = Scene().CreateObject("Holder");
    std::set<std::string> keys;
    for (const std::string_view fixed :
         {kLevelKey, kMoneyNumberKey, kCurrentRoomNameKey, kRoomNumberKey, kBuyDoorNumberKey, kSoundIsOnKey,
          kVibratorEnableKey, kFirstInitGAPrefKey}) {
        keys.emplace(fixed);
    }
    for (int number = 1; number <= 3; ++number) {
        const std::string room = "Room" + std::to_string(number);
        SCOPED_TRACE(room);
        EXPECT_TRUE(resources.Load<engine::Material>(room));
        EXPECT_TRUE(resources.Load<engine::Sprite>(room + "_Preview"));
        engine::SceneObject* made =
            engine::Instantiate(*resources.Load<engine::Template>(room), &holder.GetTransform());
        ASSERT_TRUE(made);
        for (const Furniture* item : made->GetComponentsInChildren<Furniture>()) {
            const std::string& name = item->Object().Name();
            const bool wall = name == "Wall" + std::to_string(number);
            EXPECT_TRUE(resources.Load<engine::Sprite>(wall ? name : room + "/" + name)) << name;
            EXPECT_TRUE(keys.insert(name).second) << name;
        }
    }
}

}  // namespace
}  // namespace content_test
