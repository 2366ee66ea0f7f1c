/*
 * Drives AudioSource components against a recording device made current for the test, and reads
 * back the starts and stops that reach it. The source keeps its own playing state, so the tests
 * look at that as well as at the device's calls. The last test covers which device an App makes
 * current when it is given one or none.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/recording_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "tests/engine/audio/wave_clip.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::AudioSource;
using engine::RecordingAudioDevice;
using Calls = std::vector<RecordingAudioDevice::Call>;
using Started = RecordingAudioDevice::Started;
using Stopped = RecordingAudioDevice::Stopped;

class Source : public test_support::AppFixture {
protected:
    // The sound file has to be written before MakeSource loads it under the key "Get".
    Source() : AppFixture(test_support::Content::Scratch) {
        WriteContent("sounds/Get.wav", audio_test::Wave({}, {1, 2, 3}));
    }
    AudioSource& MakeSource() {
        AudioSource& source = Scene().CreateObject("Source").AddComponent<AudioSource>();
        source.clip = App().GetAssets().Load<engine::AudioClip>("Get");
        return source;
    }

    RecordingAudioDevice device;
    // Comes after device, so it is destroyed first and the device outlives the scope that refers
    // to it.
    engine::AudioDevice::Scope deviceScope{device};
};

TEST_F(Source, PlayAndStopGoToTheCurrentDeviceAndAReplayEndsTheEarlierSound) {
    AudioSource& source = MakeSource();
    source.volume = 0.25f;
    source.loop = true;
    source.Play();
    ASSERT_EQ(device.Playing().size(), 1u);
    // The device hands out the ids, so the test reads them back instead of assuming values.
    const engine::AudioVoiceId first = device.Playing().front();
    EXPECT_EQ(device.Calls(), (Calls{Started{first, "Get", 0.25f, true}}));
    EXPECT_TRUE(source.IsPlaying());

    source.Play();
    ASSERT_EQ(device.Playing().size(), 1u);
    const engine::AudioVoiceId second = device.Playing().front();
    EXPECT_NE(second, first);
    source.Stop();
    source.Stop();
    // The replay stops the first voice before starting the second, and the repeated Stop adds no
    // call.
    EXPECT_EQ(device.Calls(), (Calls{Started{first, "Get", 0.25f, true}, Stopped{first},
                                     Started{second, "Get", 0.25f, true}, Stopped{second}}));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Source, ADestroyedSourceTakesItsSoundWithIt) {
    AudioSource& source = MakeSource();
    source.Play();
    engine::Destroy(source.Object());
    // The sound has to be gone after one frame; the test does not ask for it to end inside Destroy
    // itself.
    StepFrames(1);
    EXPECT_TRUE(device.Playing().empty());
}

TEST_F(Source, WithoutAClipNothingPlaysAndWithoutADeviceNothingBreaks) {
    AudioSource& source = MakeSource();
    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(device.Calls().empty());

    source.clip = App().GetAssets().Load<engine::AudioClip>("Get");
    engine::AudioDevice::SetCurrent(nullptr);
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "the source's state does not hang on a device";
    // Stopped while no device is current, so the recording device must have heard of neither the
    // start nor the stop.
    source.Stop();
    engine::AudioDevice::SetCurrent(&device);
    EXPECT_TRUE(device.Calls().empty());
}

TEST(AppAudio, TheAppPlaysSilentlyUntilGivenADeviceAndSilentlyAgainForNone) {
    const test_support::TempFolder folder;
    engine::AppSettings settings;
    settings.platform.dataFolder = folder.Path() / "data";
    engine::App app(settings, std::make_unique<engine::VirtualTimeSource>());
    EXPECT_EQ(engine::AudioDevice::Current(), &app.GetAudio());
    EXPECT_NE(dynamic_cast<engine::SilentAudioDevice*>(&app.GetAudio()), nullptr);

    auto recording = std::make_unique<RecordingAudioDevice>();
    // Ownership moves to the app on the next line; this pointer serves only for the comparison
    // made while the app still holds the device.
    RecordingAudioDevice* const given = recording.get();
    app.SetAudioDevice(std::move(recording));
    EXPECT_EQ(engine::AudioDevice::Current(), given);

    app.SetAudioDevice(nullptr);
    // Current must follow the replacement, not keep pointing at the device just given up.
    EXPECT_EQ(engine::AudioDevice::Current(), &app.GetAudio());
    EXPECT_NE(dynamic_cast<engine::SilentAudioDevice*>(&app.GetAudio()), nullptr);
}

}  // namespace
