/*
 * Checks that the start-up component initialises analytics on each launch but tags a new user only
 * once, remembered by a stored preference. Launch runs a whole app on the fixture's folder and
 * returns the recorded SDK calls. That app is destroyed when Launch returns, so the folder carries
 * the state from one launch to the next, and the tests open the store themselves to read or seed
 * the flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/recording_analytics.h"
#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/time/virtual_time_source.h"
#include "src/analytics/ga_initializer.h"
#include "tests/support/app_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Each launch is a new app on the same data folder, with the start-up component in its scene.
class GAInitializerLaunch : public ::testing::Test {
protected:
    Calls Launch() {
        engine::App app(Settings(), std::make_unique<engine::VirtualTimeSource>());
        const auto& sdk = dynamic_cast<const engine::RecordingAnalytics&>(app.GetAnalytics());
        app.GetScene().CreateObject("GAInitializer").AddComponent<GAInitializer>();
        app.RunFrames(1);
        // This must be a copy, since it is compared with the recorder's list after more frames
        // have run.
        const Calls calls = sdk.Calls();
        app.RunFrames(3);
        EXPECT_EQ(sdk.Calls(), calls) << "only the first frame calls the SDK";
        return calls;
    }

    // The default of -100 is a value no test stores, so a missing key cannot pass for a stored
    // flag.
    int StoredFlag() const { return OpenStore()->GetInt("FirstInitGAPrefKey", -100); }
    std::unique_ptr<engine::PreferenceStore> OpenStore() const {
        return engine::PreferenceStore::Open(data_.Path());
    }

    engine::AppSettings Settings() const {
        engine::AppSettings settings;
        settings.platform.dataFolder = data_.Path();
        settings.analytics = engine::AnalyticsBackend::Recording;
        return settings;
    }

private:
    test_support::TempFolder data_;
};

const Calls kTagged{"Initialize", "SetCustomDimension01(new_user_tag)"};
const Calls kUntagged{"Initialize"};

TEST_F(GAInitializerLaunch, FirstLaunchTagsTheNewUserAndLaterLaunchesOnlyInitialize) {
    EXPECT_EQ(Launch(), kTagged);
    EXPECT_EQ(StoredFlag(), 1);
    EXPECT_EQ(Launch(), kUntagged);
    EXPECT_EQ(StoredFlag(), 1);
}

TEST_F(GAInitializerLaunch, OnlyAStoredZeroCountsAsNotYetTagged) {
    const struct {
        int stored;
        Calls expected;
        int storedAfter;
    } cases[] = {{0, kTagged, 1}, {2, kUntagged, 2}, {-1, kUntagged, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The cases share one folder, so each overwrites the flag the preceding one left.
        ASSERT_TRUE(OpenStore()->SetInt("FirstInitGAPrefKey", c.stored));
        EXPECT_EQ(Launch(), c.expected);
        EXPECT_EQ(StoredFlag(), c.storedAfter);
    }
}

TEST_F(GAInitializerLaunch, WithoutAnSdkNothingIsMarked) {
    engine::App app(Settings(), std::make_unique<engine::VirtualTimeSource>());
    // The SDK is removed before the first frame, which is when the component would use it.
    engine::AnalyticsSdk::SetCurrent(nullptr);
    const engine::LogCapture log;
    app.GetScene().CreateObject("GAInitializer").AddComponent<GAInitializer>();
    app.RunFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GAInitializer: no analytics SDK is installed"));
    // With the key still absent, a later launch that has an SDK can tag the user.
    EXPECT_FALSE(app.GetPreferences().HasKey("FirstInitGAPrefKey"));
}

}  // namespace
