/*
 * Checks how a screen's height-to-width ratio picks a device profile, and how stopping and
 * starting time acts on the engine clock. The profile tests change the fixture platform's screen
 * size and then ask again, so the answer has to follow the size set last. The time test steps
 * frames through the fixture and reads the clock before and after.
 */
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "src/util/device_info.h"
#include "src/util/device_manager.h"
#include "src/util/time_v.h"
#include "tests/support/app_fixture.h"

namespace {

using VellFramework::DeviceInfo;
using VellFramework::DeviceManager;
using Dpi = DeviceInfo::DeviceDPIType;

class DeviceTest : public test_support::AppFixture {
protected:
    // Resets the registry before each test, so the manager a test asks for does not depend on what
    // an earlier test left behind.
    void SetUp() override { VellFramework::MonoSingletonRegistry::ResetAll(); }
};

TEST_F(DeviceTest, ProfileOfScreenShapes) {
    struct Case {
        int width, height;
        Dpi expected;
    };
    // The ratio is height / width and the bounds are exclusive: iPad lies between 1.3 and 1.4,
    // AndroidNarrow between 1.8 and 2.1, iPhoneX between 2.1 and 2.2, SuperNarrow above 2.2.
    const Case cases[] = {
        {1536, 2048, Dpi::iPad},    // 1.333
        {1000, 1300, Dpi::Normal},  // 1.3 exactly
        {1000, 1301, Dpi::iPad},          {1000, 1399, Dpi::iPad},
        {1000, 1400, Dpi::Normal},  // 1.4 exactly
        {1000, 1550, Dpi::Normal},  // between the iPad and Normal rows
        {1080, 1920, Dpi::Normal},        {750, 1334, Dpi::Normal},
        {1080, 1944, Dpi::Normal},                                           // 1.8 exactly
        {1000, 1801, Dpi::AndroidNarrow}, {1080, 2160, Dpi::AndroidNarrow},  // 2.0
        {1000, 2100, Dpi::Normal},                                           // 2.1 exactly
        {1125, 2436, Dpi::iPhoneX},                                          // 2.165
        {1080, 2340, Dpi::iPhoneX},                                          // 2.167
        {1000, 2200, Dpi::Normal},                                           // 2.2 exactly
        {1000, 2201, Dpi::SuperNarrow},   {1080, 2400, Dpi::SuperNarrow},    // 2.222
        {1920, 1080, Dpi::Normal},                                           // landscape
    };
    for (const Case& c : cases) {
        // A refused size would leave the previous one in place, so the test stops here instead of
        // comparing against the wrong screen.
        ASSERT_TRUE(App().GetPlatform().SetScreenSize(c.width, c.height));
        EXPECT_EQ(DeviceInfo::CurrentDeviceDpi(), c.expected) << c.width << " x " << c.height;
    }
}

TEST_F(DeviceTest, ManagerFollowsTheCurrentScreen) {
    DeviceManager* manager = DeviceManager::VInstance();
    ASSERT_NE(manager, nullptr);
    App().GetPlatform().SetScreenSize(1125, 2436);
    EXPECT_EQ(manager->GetDeviceType(), Dpi::iPhoneX);
    // The same manager is asked again after the change, so a type remembered from the first call
    // would fail here.
    App().GetPlatform().SetScreenSize(1536, 2048);
    EXPECT_EQ(manager->GetDeviceType(), Dpi::iPad);
    EXPECT_FALSE(DeviceInfo::IsEditor());
}

TEST_F(DeviceTest, StopTimeFreezesGameTimeAndStartTimeResumesIt) {
    StepFrames(1);
    TimeV::StopTime();
    const float stoppedAt = engine::Time::Now();
    StepFrames(3);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Exact equality is right here: at scale 0 the three frames must add nothing at all.
    EXPECT_EQ(engine::Time::Now(), stoppedAt);

    TimeV::StartTime();
    StepFrames(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_GT(engine::Time::Now(), stoppedAt);

    TimeV::StartTime(2.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 2.5f);
}

}  // namespace
