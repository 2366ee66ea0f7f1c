/*
 * Checks how scopes install a current haptics device and put the former one back, what the logging
 * device writes for a request, and how a haptic level turns into a list of motor times. The
 * current device is reached through a static call, so the scope test expects none on entry and
 * leaves none behind. The logging test calls its device directly and installs nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/haptics/logging_haptics.h"
#include "engine/haptics/recording_haptics.h"
#include "engine/haptics/vibration_pattern.h"
#include "engine/log/log.h"

namespace engine {
namespace {

TEST(HapticsDevice, ScopesNestAndPutBackTheDeviceBefore) {
    EXPECT_EQ(HapticsDevice::Current(), nullptr);
    RecordingHaptics outer;
    {
        // The device is declared before its scope, so it is destroyed after it and is never
        // current once dead. Leaving the block ends the scope and puts back whatever was current
        // when it was made.
        const HapticsDevice::Scope outerScope(outer);
        LoggingHaptics inner;
        {
            const HapticsDevice::Scope innerScope(inner);
            EXPECT_EQ(HapticsDevice::Current(), &inner);
        }
        EXPECT_EQ(HapticsDevice::Current(), &outer);
    }
    EXPECT_EQ(HapticsDevice::Current(), nullptr);
}

TEST(HapticsDevice, LoggingWritesOneInfoLinePerRequest) {
    // The capture must exist before the first request, because the whole list of lines is compared
    // below and a missed line would fail it.
    const LogCapture log;
    LoggingHaptics device;
    device.PlayOneShot({.level = HapticLevel::SoftImpact});
    device.PlayOneShot({.level = HapticLevel::None});
    device.StartContinuous(
        {.intensity = 0.5f, .sharpness = 0.25f, .duration = 2, .fallbackLevel = HapticLevel::RigidImpact});
    device.StopContinuous({});

    std::vector<std::string> lines;
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Haptics: one-shot SoftImpact",
                         "Haptics: one-shot None",
                         "Haptics: continuous intensity 0.5, sharpness 0.25, 2 s, fallback RigidImpact",
                         "Haptics: stop continuous",
                     }));
}

// A plain motor tells the levels apart by length and pulse count only: the selection tick must be the
// shortest, heavy impact the longest pulse, and the notifications must be felt as separate pulses.
TEST(VibrationPattern, SelectionIsShortestHeavyLongestAndNotificationsArePulses) {
    const std::vector<HapticLevel> impacts = {HapticLevel::Selection,    HapticLevel::LightImpact,
                                              HapticLevel::SoftImpact,   HapticLevel::RigidImpact,
                                              HapticLevel::MediumImpact, HapticLevel::HeavyImpact};
    // at() throws on an empty pattern, where plain indexing would read past the end.
    const int selection = VibrationPattern(HapticLevel::Selection).at(0);
    const int heavy = VibrationPattern(HapticLevel::HeavyImpact).at(0);
    for (const HapticLevel level : impacts) {
        const std::vector<int> pattern = VibrationPattern(level);
        ASSERT_EQ(pattern.size(), 1u) << HapticLevelName(level);
        EXPECT_GE(pattern[0], selection) << HapticLevelName(level);
        EXPECT_LE(pattern[0], heavy) << HapticLevelName(level);
    }
    for (const auto& [level, pulses] : std::vector<std::pair<HapticLevel, std::size_t>>{
             {HapticLevel::Success, 2}, {HapticLevel::Warning, 2}, {HapticLevel::Failure, 3}}) {
        const std::vector<int> pattern = VibrationPattern(level);
        // On, off, on, ...: an odd count, every pulse and gap felt, no pulse longer than heavy impact.
        ASSERT_EQ(pattern.size(), pulses * 2 - 1) << HapticLevelName(level);
        // Even indexes are pulses and odd ones the gaps between them, so three pulses make five
        // entries. A gap may last up to 100, while a pulse is capped by the heavy impact.
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            EXPECT_GT(pattern[i], selection) << HapticLevelName(level) << " at " << i;
            EXPECT_LE(pattern[i], i % 2 ? 100 : heavy) << HapticLevelName(level) << " at " << i;
        }
    }
    EXPECT_TRUE(VibrationPattern(HapticLevel::None).empty());
}

}  // namespace
}  // namespace engine
