/*
 * Checks that a device is current as long as its scope is the innermost one, with none current
 * outside the scopes, and that the logging device turns requests into log lines whose text is
 * compared in full.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/haptics/logging_haptics.h"
#include "engine/haptics/recording_haptics.h"
#include "engine/log/log.h"

namespace engine {
namespace {

TEST(HapticsDevice, ScopesNestAndPutBackTheDeviceBefore) {
    EXPECT_EQ(HapticsDevice::Current(), nullptr);
    RecordingHaptics outer;
    {
        // The device is declared before its scope, so the scope ends first and puts back the
        // earlier device while this one still exists.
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
    const LogCapture log;
    LoggingHaptics device;
    device.PlayOneShot({.level = HapticLevel::SoftImpact});
    // Level None is not skipped: it must yield a line like the others, or the list below comes up
    // one short.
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

}  // namespace
}  // namespace engine
