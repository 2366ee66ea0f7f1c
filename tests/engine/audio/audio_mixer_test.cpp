/*
 * Plays tiny clips with known samples through an AudioMixer and compares the 16-bit output
 * exactly. A test starts voices under ids it picks itself, then pulls frames with MixFrames. Each
 * pull moves the voices on, so later expectations depend on the frames already taken. Expected
 * samples are interleaved, left then right.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/audio/wave_clip.h"

namespace {

using audio_test::WaveShape;
using engine::AudioMixer;
using engine::AudioPlay;
using Samples = std::vector<std::int16_t>;

constexpr engine::MixFormat kStereo{44100, 2};

Samples MixFrames(AudioMixer& mixer, std::size_t frames) {
    // The buffer starts out as 1234 so that samples left unwritten, or added to instead of
    // replaced, are noticed.
    Samples out(frames * mixer.Format().channels, 1234);
    mixer.Mix(out);
    return out;
}

class Mixer : public ::testing::Test {
protected:
    audio_test::ClipFolder clips;
    AudioMixer mixer{kStereo};
};

TEST_F(Mixer, ConvertsEachClipToTheOutputAndSumsOverlappingOnes) {
    // 8-bit samples become (192 - 128) * 256 = 16384. At half rate a frame advances half a sample,
    // so positions 0, 0.5 and 1 give 0, 500 and 1000. Pitch 9 is held to 4, which reads samples 0,
    // 4 and 8.
    const struct {
        const char* what;
        WaveShape shape;
        std::vector<int> samples;
        float volume;
        Samples expected;  // three stereo frames
        float pitch = 1;
    } cases[] = {
        {"16-bit mono on both channels", {1, 44100, 16}, {1000, -2000}, 1, {1000, 1000, -2000, -2000, 0, 0}},
        {"8-bit, 128 is silence", {1, 44100, 8}, {192, 64}, 1, {16384, 16384, -16384, -16384, 0, 0}},
        {"stereo kept apart", {2, 44100, 16}, {100, -100, 200, -200}, 1, {100, -100, 200, -200, 0, 0}},
        {"volume scales", {1, 44100, 16}, {1000}, 0.5f, {500, 500, 0, 0, 0, 0}},
        {"half rate interpolated", {1, 22050, 16}, {0, 1000}, 1, {0, 0, 500, 500, 1000, 1000}},
        {"pitch 2: an octave up",
         {1, 44100, 16},
         {100, 200, 300, 400, 500},
         1,
         {100, 100, 300, 300, 500, 500},
         2},
        {"pitch held to two octaves",
         {1, 44100, 16},
         {0, 100, 200, 300, 400, 500, 600, 700, 800, 900},
         1,
         {0, 0, 400, 400, 800, 800},
         9},
    };
    engine::AudioVoiceId voice = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto clip = clips.Make("clip" + std::to_string(voice), c.shape, c.samples);
        mixer.Start(voice++, AudioPlay{clip, c.volume, false, c.pitch});
        EXPECT_EQ(MixFrames(mixer, 3), c.expected);
        // Ends the voice even if its clip has samples left, which would otherwise sound in the
        // next case.
        mixer.Stop(voice - 1);
    }

    mixer.Start(10, AudioPlay{clips.Make("a", {}, {1000, 1000, 1000}), 1, false});
    EXPECT_EQ(MixFrames(mixer, 1), (Samples{1000, 1000}));
    // The first voice has two samples left: 1000 - 300 = 700 and 1000 + 50 = 1050, then silence.
    mixer.Start(11, AudioPlay{clips.Make("b", {}, {-300, 50}), 1, false});
    EXPECT_EQ(MixFrames(mixer, 3), (Samples{700, 700, 1050, 1050, 0, 0})) << "the second starts where it is";
}

TEST_F(Mixer, TheSumIsClippedToTheSampleRangeNotWrapped) {
    const auto loud = clips.Make("loud", {}, {30000, -30000, 20000});
    mixer.Start(1, AudioPlay{loud, 1, false});
    mixer.Start(2, AudioPlay{loud, 1, false});
    // The sums are 60000, -60000 and 40000; wrapped to 16 bits, the first would come out as -5536.
    EXPECT_EQ(MixFrames(mixer, 3), (Samples{32767, 32767, -32768, -32768, 32767, 32767}));
}

TEST_F(Mixer, OneShotsEndLoopsWrapAndStopEndsAVoice) {
    mixer.Start(1, AudioPlay{clips.Make("once", {}, {7, 8}), 1, false});
    mixer.Start(2, AudioPlay{clips.Make("loop", {}, {100, 200, 300}), 1, true});
    mixer.Start(3, AudioPlay{clips.Make("empty", {}, {}), 1, true});
    EXPECT_EQ(mixer.VoiceCount(), 2u) << "an empty clip plays nothing";

    // 7 + 100 and 8 + 200, then the loop alone: 300, and 100 again after wrapping.
    EXPECT_EQ(MixFrames(mixer, 4), (Samples{107, 107, 208, 208, 300, 300, 100, 100}));
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    // The loop resumes at its second sample, since its position carries over between calls.
    EXPECT_EQ(MixFrames(mixer, 3), (Samples{200, 200, 300, 300, 100, 100}));

    // Stopping an unknown id leaves the other voices alone.
    mixer.Stop(99);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    mixer.Stop(2);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_EQ(MixFrames(mixer, 2), Samples(4, 0));
}

}  // namespace
