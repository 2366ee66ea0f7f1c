/*
 * Checks how AudioManager turns sound requests into pooled audio sources, using a device that
 * records calls instead of playing them. A request takes an object from the ObjectPool beside the
 * manager, starts its AudioSource and gives it back after a game-time delay, so the tests step
 * frames and then compare the pool's two lists with the recorded voices. The on/off switch is
 * followed through the preference store. Clips and the source template are written as content
 * files, and the template must exist before the first sound is requested, not before the manager
 * is created.
 */
#include "src/feedback/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/recording_audio_device.h"
#include "engine/audio/register_audio_components.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/templates/instantiate.h"
#include "src/feedback/register_feedback_components.h"
#include "tests/support/app_fixture.h"
#include "tests/support/wave_file.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using VellFramework::AudioManager;
using Clips = std::vector<std::shared_ptr<AudioClip>>;
using engine::RecordingAudioDevice;
using Calls = std::vector<RecordingAudioDevice::Call>;

// A silent 8-bit mono WAVE file of `frames` samples at 1000 Hz.
std::string Wave(std::uint32_t frames) {
    // Unsigned 8-bit samples are centred on 0x80, so this value is silence. At 1000 Hz the length
    // in seconds is frames / 1000.
    return test_support::Wave({.channels = 1, .sampleRate = 1000, .bits = 8}, std::vector<int>(frames, 0x80));
}

// Gives each test a scratch content folder, two short clips and a recording device. No source
// template is written here, because some tests depend on its absence.
class Audio : public test_support::AppFixture {
protected:
    Audio() : AppFixture(test_support::Content::Scratch) {
        engine::RegisterAudioComponents();
        RegisterFeedbackComponents();
        WriteContent("sounds/Get.wav", Wave(500));  // 0.5 s
        // The name differs from the one above only in case, so that tests can show clip names to
        // be case-sensitive. The content folder must therefore be on a file system that keeps the
        // two files apart.
        WriteContent("sounds/get.wav", Wave(250));
    }
    void SetUp() override { VellFramework::MonoSingletonRegistry::ResetAll(); }

    // The volume of 0.8 is the baseline for the volume checks below. Passing "[]" gives a template
    // that loads but has no AudioSource.
    void WriteSourceTemplate(const std::string& components = R"([{"type": "AudioSource", "volume": 0.8}])") {
        WriteContent("templates/AudioSource.json",
                     R"({"name": "AudioSource", "components": )" + components + "}");
    }
    std::shared_ptr<AudioClip> Clip(const std::string& name) {
        return App().GetAssets().Load<AudioClip>(name);
    }

    // A manager whose clip list is in place before it is created, as the scene's is.
    AudioManager& MakeManager(std::optional<Clips> clips = std::nullopt) {
        engine::SceneObject& holder = Scene().CreateObject("AudioManager");
        // The holder is inactive while the component is added, so the manager's start-up waits for
        // the SetActive(true) below and finds the list filled. Activating earlier would let it
        // start without clips.
        holder.SetActive(false);
        AudioManager& manager = holder.AddComponent<AudioManager>();
        manager.audioClips = clips ? *clips : Clips{Clip("Get")};
        holder.SetActive(true);
        return manager;
    }
    static ObjectPool& PoolOf(const AudioManager& manager) {
        return *manager.Object().GetComponent<ObjectPool>();
    }
    static int StoredSwitch() {
        // Opening the store again reads what was really saved, not a value held in memory. The
        // default of -100 marks a missing key and cannot be confused with 0 or 1.
        return engine::PreferenceStore::Open(engine::Platform::Current()->DataFolder())
            ->GetInt("soundIsOn", -100);
    }

    // Declared before the scope that refers to it, so the scope ends first and never points to a
    // destroyed device.
    RecordingAudioDevice device;
    engine::AudioDevice::Scope deviceScope{device};
};

TEST_F(Audio, OnlyAStoredOneTurnsSoundOn) {
    const struct {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    // The absent case has to come first: later cases store a value and nothing deletes the key in
    // between.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) {
            engine::Prefs::SetInt("soundIsOn", *c.stored);
        }
        EXPECT_EQ(MakeManager().soundIsOn(), c.on);
    }
}

TEST_F(Audio, TheSwitchIsSavedOnEveryWriteAndReadAtTheNextStart) {
    AudioManager& manager = MakeManager();
    manager.SetSoundIsOn(false);
    EXPECT_EQ(StoredSwitch(), 0);
    manager.SetSoundIsOn(true);
    EXPECT_EQ(StoredSwitch(), 1);
    manager.SetSoundIsOn(false);
    EXPECT_FALSE(manager.soundIsOn());
    EXPECT_FALSE(MakeManager().soundIsOn());
}

TEST_F(Audio, TheSceneSetsTheClipsAndCreationPreparesAnEmptyPool) {
    WriteContent("templates/Audio.json", R"({"name": "Audio", "components": [
        {"type": "AudioManager", "audioClips": [{"asset": "Get"}, {"asset": "get"}]}]})");
    // Capturing starts before the load, so messages from loading and from instantiating would both
    // be seen.
    const engine::LogCapture log;
    const auto scene = App().GetAssets().Load<engine::Template>("Audio");
    ASSERT_NE(scene, nullptr);
    engine::SceneObject* object = engine::Instantiate(*scene);
    ASSERT_NE(object, nullptr);
    const AudioManager& manager = *object->GetComponent<AudioManager>();

    ASSERT_EQ(manager.audioClipDic.size(), 2u);
    EXPECT_EQ(manager.audioClipDic.at("Get"), Clip("Get"));
    EXPECT_EQ(manager.audioClipDic.at("get"), Clip("get"));
    const ObjectPool& pool = PoolOf(manager);
    EXPECT_EQ(pool.label, (Label{std::nullopt, "AudioSource", 0}));
    EXPECT_TRUE(pool.poolQueue.empty());
    EXPECT_TRUE(pool.spawnPoolList.empty());
    EXPECT_TRUE(log.Lines().empty()) << "a missing source template shows only when a sound is played";
}

TEST_F(Audio, ABadClipListLeavesTheMapEmptyAndTheRestDone) {
    const struct {
        const char* what;
        bool withEmptyEntry;
        const char* error;
    } cases[] = {{"empty entry", true, "AudioManager: audioClips holds an empty entry"},
                 {"same name twice", false, "AudioManager: two clips are named \"Get\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::LogCapture log;
        // Both lists also hold the valid "get" clip, so an empty map shows that one bad entry
        // discards the whole list and not just itself.
        const Clips clips =
            c.withEmptyEntry ? Clips{Clip("get"), nullptr} : Clips{Clip("Get"), Clip("get"), Clip("Get")};
        const AudioManager& manager = MakeManager(clips);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1);
        EXPECT_TRUE(manager.audioClipDic.empty());
        EXPECT_TRUE(manager.soundIsOn());
        EXPECT_EQ(PoolOf(manager).label.Path, "AudioSource");
    }
}

TEST_F(Audio, RequestsWhileSoundIsOffOrForUnknownClipsDoNothing) {
    WriteSourceTemplate();
    AudioManager& manager = MakeManager();
    const engine::LogCapture log;
    manager.SetSoundIsOn(false);
    manager.Player("Get", 1);
    manager.SetSoundIsOn(true);
    // The manager knows only "Get", so "get" is as unknown to it as "Missing", although a sound
    // file of that name exists.
    manager.Player("get", 1);
    manager.Player("Missing", 1);
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_TRUE(PoolOf(manager).poolQueue.empty());
    EXPECT_TRUE(PoolOf(manager).spawnPoolList.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Audio, ARequestHoldsAPooledSourceForItsDurationOrElseTheClipsLength) {
    WriteSourceTemplate();
    AudioManager& manager = MakeManager();
    ObjectPool& pool = PoolOf(manager);

    manager.Player("Get", 1);
    ASSERT_EQ(pool.spawnPoolList.size(), 1u);
    const engine::Ref<engine::SceneObject> object = pool.spawnPoolList.front();
    const AudioSource& source = *object->GetComponent<AudioSource>();
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.clip, Clip("Get"));
    EXPECT_FLOAT_EQ(source.volume, 0.8f) << "the template's settings are kept";
    ASSERT_EQ(device.Playing().size(), 1u);
    const engine::AudioVoiceId voice = device.Playing().front();
    EXPECT_EQ(device.Calls(), (Calls{RecordingAudioDevice::Started{voice, "Get", 0.8f, false}}));

    // Frames last 1/60 s: 55 of them make 0.92 s, just short of the requested 1 s, and the next 10
    // reach 1.08 s. The margins keep the check clear of the exact release frame.
    StepFrames(55);
    EXPECT_EQ(pool.spawnPoolList.size(), 1u);
    StepFrames(10);
    EXPECT_TRUE(pool.spawnPoolList.empty());
    EXPECT_EQ(device.Calls().back(), RecordingAudioDevice::Call(RecordingAudioDevice::Stopped{voice}));
    ASSERT_EQ(pool.poolQueue.size(), 1u);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(source.IsPlaying());

    manager.Player("Get", 0);  // the clip lasts 0.5 s
    ASSERT_EQ(pool.spawnPoolList.size(), 1u);
    EXPECT_EQ(pool.spawnPoolList.front(), object) << "an idle source is used again";
    // The only pooled source is busy with the request above, so a second one has to be created.
    // Both end up in the queue after their release.
    manager.Player("Get", 0);
    EXPECT_EQ(pool.spawnPoolList.size(), 2u) << "overlapping sounds take a source each";
    // A duration of 0 falls back to the clip's 0.5 s: at 25 frames (0.42 s) both sources are still
    // out, at 35 frames (0.58 s) both are back.
    StepFrames(25);
    EXPECT_EQ(pool.spawnPoolList.size(), 2u);
    StepFrames(10);
    EXPECT_TRUE(pool.spawnPoolList.empty());
    EXPECT_EQ(pool.poolQueue.size(), 2u);
    EXPECT_TRUE(device.Playing().empty());
}

// Pickups in quick succession climb a semitone each, up to an octave; a pause or another clip starts
// the series low again, and a source used for a high note plays the next plain request at its own pitch.
TEST_F(Audio, AQuickSeriesClimbsInPitchAndStartsLowAgainAfterAPause) {
    WriteContent("sounds/Purchase.wav", Wave(100));
    WriteSourceTemplate();
    AudioManager& manager = MakeManager(Clips{Clip("Get"), Clip("Purchase")});
    std::vector<float> pitches;
    const auto played = [&] {
        // Only the newest call is looked at, so this must run straight after a request, before a
        // frame step can record a stop. If the newest call is not a start, -1 fails the pitch
        // comparisons.
        const auto* started = std::get_if<RecordingAudioDevice::Started>(&device.Calls().back());
        return started ? started->pitch : -1.0f;
    };
    for (int pickup = 0; pickup < 15; ++pickup) {
        // The 0.1 s hold ends before the next pickup 0.2 s later, so the sounds do not overlap and
        // the idle source can be used again.
        manager.PlayInSeries("Get", 0.1f);
        pitches.push_back(played());
        StepFrames(12);  // 0.2 s apart
    }
    // Pickup n is expected at 2^(n/12): 1.0 for the first, about 1.059 for the second and 2.0 for
    // index 12. Indexes 13 and 14 would go higher without the cap.
    const float semitone = std::pow(2.0f, 1.0f / 12.0f);
    EXPECT_FLOAT_EQ(pitches[0], 1.0f);
    EXPECT_FLOAT_EQ(pitches[1], semitone);
    EXPECT_FLOAT_EQ(pitches[12], 2.0f) << "an octave up after twelve";
    EXPECT_FLOAT_EQ(pitches[14], 2.0f) << "and no higher";

    manager.Player("Get", 0.1f);
    EXPECT_FLOAT_EQ(played(), 1.0f) << "a plain request is not part of the series";
    manager.PlayInSeries("Purchase", 0.1f);
    EXPECT_FLOAT_EQ(played(), 1.0f) << "another clip starts its own series";
    // No frame passes between these requests, so it is the change of clip, not a pause, that sends
    // "Get" back to 1.0.
    manager.PlayInSeries("Get", 0.1f);
    EXPECT_FLOAT_EQ(played(), 1.0f);
    manager.PlayInSeries("Get", 0.1f);
    EXPECT_FLOAT_EQ(played(), semitone);
    // Gaps of 0.2 s kept the series going above, and this longer one must end it.
    StepFrames(40);  // a pause of 0.67 s
    manager.PlayInSeries("Get", 0.1f);
    EXPECT_FLOAT_EQ(played(), 1.0f);
}

TEST_F(Audio, StopAllAudioReturnsEverySourceAndDropsTheirPendingReleases) {
    WriteSourceTemplate();
    AudioManager& manager = MakeManager();
    ObjectPool& pool = PoolOf(manager);
    manager.Player("Get", 1);
    manager.Player("Get", 1);
    // Copied because StopAllAudio empties the list, while the objects themselves are checked
    // afterwards.
    const std::vector<engine::Ref<engine::SceneObject>> handedOut(pool.spawnPoolList.begin(),
                                                                  pool.spawnPoolList.end());
    StepFrames(30);

    manager.StopAllAudio();
    EXPECT_TRUE(pool.spawnPoolList.empty());
    ASSERT_EQ(pool.poolQueue.size(), 2u);
    for (const auto& object : handedOut) {
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_FALSE(object->GetComponent<AudioSource>()->IsPlaying());
    }
    EXPECT_TRUE(device.Playing().empty());
    // With nothing handed out, a second stop must not queue the same sources again.
    manager.StopAllAudio();
    EXPECT_EQ(pool.poolQueue.size(), 2u);

    manager.Player("Get", 1);
    ASSERT_EQ(pool.spawnPoolList.size(), 1u);
    EXPECT_EQ(pool.spawnPoolList.front(), handedOut.front());
    // The stop came at 0.5 s, so this request is due back at 1.5 s. These 36 frames lead to 1.1 s,
    // past the first use's release at 1.0 s; a leftover timer would have taken the source away.
    // The 30 frames after that reach 1.6 s.
    StepFrames(36);  // past the release of its first use
    EXPECT_EQ(pool.spawnPoolList.size(), 1u);
    EXPECT_TRUE(handedOut.front()->GetComponent<AudioSource>()->IsPlaying());
    StepFrames(30);
    EXPECT_TRUE(pool.spawnPoolList.empty());
}

TEST_F(Audio, MusicLoopsQuietlyWhileTheSoundIsOnAndItsSourceServesCuesAfterwards) {
    WriteSourceTemplate();
    AudioManager& manager = MakeManager();
    ObjectPool& pool = PoolOf(manager);
    manager.PlayMusic("Get", 0.5f);
    ASSERT_TRUE(manager.Music());
    EXPECT_TRUE(manager.Music()->loop);
    EXPECT_FLOAT_EQ(manager.Music()->volume, 0.4f) << "half the template's 0.8";
    // Two seconds is four times the clip's length, so a hold based on that length would have ended
    // by now.
    StepFrames(120);
    EXPECT_TRUE(manager.Music()->IsPlaying()) << "no release timer ends the music";

    manager.SetSoundIsOn(false);
    EXPECT_FALSE(manager.Music());
    EXPECT_TRUE(pool.spawnPoolList.empty());
    EXPECT_TRUE(device.Playing().empty());
    manager.Player("Get", 1);
    ASSERT_EQ(pool.spawnPoolList.size(), 0u) << "the switch silences the cues as well";

    manager.SetSoundIsOn(true);
    // The music is back without another PlayMusic call, so the manager remembers the request while
    // the switch is off. StopAllAudio then ends it.
    ASSERT_TRUE(manager.Music());
    manager.StopAllAudio();
    EXPECT_FALSE(manager.Music());
    manager.Player("Get", 1);
    ASSERT_EQ(pool.spawnPoolList.size(), 1u);
    const AudioSource& cue = *pool.spawnPoolList.front()->GetComponent<AudioSource>();
    // Looping and the 0.4 volume belonged to the music; a cue must get the template's own settings
    // even from a source that played it.
    EXPECT_FALSE(cue.loop);
    EXPECT_FLOAT_EQ(cue.volume, 0.8f);
}

TEST_F(Audio, SourceTemplateProblemsShowWhenASoundIsRequested) {
    const engine::LogCapture log;
    AudioManager& withoutTemplate = MakeManager();
    withoutTemplate.Player("Get", 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "对象池的预制体对象为空"), 1);
    EXPECT_TRUE(PoolOf(withoutTemplate).spawnPoolList.empty());

    // Written after the first manager's failed request, so the second one finds a template, but
    // one without the needed component.
    WriteSourceTemplate("[]");
    AudioManager& withoutSource = MakeManager();
    withoutSource.Player("Get", 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "AudioManager: the \"AudioSource\" template has no AudioSource component"),
              1);
    EXPECT_TRUE(PoolOf(withoutSource).spawnPoolList.empty());
    // The object was already created when the component turned out to be missing, so it goes back
    // to the queue instead of staying handed out.
    EXPECT_EQ(PoolOf(withoutSource).poolQueue.size(), 1u);
}

}  // namespace
