#include "engine/app/app.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/analytics/local_analytics.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/haptics/platform_haptics.h"
#include "engine/log/log.h"
#include "engine/math/random.h"
#include "engine/prefs/memory_preference_store.h"

namespace engine {

namespace {

// The player's store in the data folder; memory when the folder cannot be made or memory is asked for.
std::unique_ptr<PreferenceStore> OpenPreferences(const AppSettings& settings, const Platform& platform) {
    const std::filesystem::path& dataFolder = platform.DataFolder();
    // The error_code form reports failure without throwing. A folder that already exists is no
    // error, so later starts pass here too.
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) {
        // One warning says it all: the store would only repeat it.
        LogWarning("Data folder " + dataFolder.string() + " cannot be created: " + error.message() +
                   "; preferences are kept in memory only");
    }
    if (error || settings.preferences == PreferenceStorage::Memory) {
        return std::make_unique<MemoryPreferenceStore>();
    }
    return PreferenceStore::Open(dataFolder);
}

std::unique_ptr<AnalyticsSdk> MakeAnalytics(const AppSettings& settings, const Platform& platform) {
    if (settings.analytics == AnalyticsBackend::Recording) {
        return std::make_unique<RecordingAnalytics>();
    }
    return std::make_unique<LocalAnalytics>(platform.DataFolder());
}

}  // namespace

App::App(AppSettings settings, std::unique_ptr<TimeSource> timeSource)
    : settings_(std::move(settings)),
      platform_(settings_.platform),
      clock_(std::move(timeSource)),
      preferences_(OpenPreferences(settings_, platform_)),
      analytics_(MakeAnalytics(settings_, platform_)),
      assets_(platform_.AssetsFolder()),
      haptics_(OpenPlatformHaptics()),
      audio_(std::make_unique<SilentAudioDevice>()),
      pacer_(settings_.paceTiming),
      scene_(std::make_unique<Scene>()),
      sceneScope_(std::make_unique<Scene::Scope>(*scene_)) {
    Random::Shared().Seed(settings_.seed);
}

App::~App() = default;

void App::SetAudioDevice(std::unique_ptr<AudioDevice> device) {
    // Null means silence, so audio_ is never null and GetAudio can dereference it.
    if (!device) {
        device = std::make_unique<SilentAudioDevice>();
    }
    // The old device goes only after the new one is current, so nothing is left pointing at it.
    const std::unique_ptr<AudioDevice> old = std::exchange(audio_, std::move(device));
    // A device that was made current from elsewhere stays current; only the app's own is replaced.
    if (AudioDevice::Current() == old.get()) {
        AudioDevice::SetCurrent(audio_.get());
    }
}

void App::StepFrame() {
    Scene& scene = *scene_;

    clock_.BeginFrame();

    frameEvents_.clear();
    if (inputSource_) {
        inputSource_->Poll(clock_.FrameCount(), frameEvents_);
    }
    // After the poll, which follows a window or page resized since the last frame into the platform.
    input_.FollowScreen(
        {static_cast<float>(platform_.ScreenWidth()), static_cast<float>(platform_.ScreenHeight())});
    input_.BeginFrame(frameEvents_);
    hooks_.Run(FrameStage::AfterInput);

    while (clock_.BeginFixedStep()) {
        scene.RunFixedUpdate();
        physics_.Step(clock_.FixedDeltaTime());
        hooks_.Run(FrameStage::PhysicsStep);
    }
    clock_.EndFixedSteps();

    scene.RunStarts();
    hooks_.Run(FrameStage::BeforeUpdate);
    scene.RunUpdate();

    scene.Routines().ResumeUpdatePhase();
    tweens_.Advance(clock_.DeltaTime(), clock_.UnscaledDeltaTime());
    hooks_.Run(FrameStage::AfterRoutines);

    scene.RunLateUpdate();
    hooks_.Run(FrameStage::AfterLateUpdate);

    // What this frame's updates destroyed is gone before the frame is drawn: a level replaced in the
    // frame must not be drawn under its successor.
    scene.ProcessDestroyQueue();
    hooks_.Run(FrameStage::Render);
    scene.Routines().ResumeEndOfFrame();

    scene.ProcessDestroyQueue();

    hooks_.Sweep();
    if (settings_.paceFrames) {
        pacer_.EndFrame(clock_.TargetFrameRate());
    }
}

// The quit flag is tested between frames, so the frame that requests it still completes: with a
// count of 5 and a quit during the third frame, this returns 3.
int App::RunFrames(int count) {
    int ran = 0;
    while (ran < count && !quitRequested_) {
        StepFrame();
        ++ran;
    }
    return ran;
}

}  // namespace engine
