#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/analytics/analytics_sdk.h"
#include "engine/app/frame_pacer.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_device.h"
#include "engine/common/current_scope.h"
#include "engine/haptics/haptics_device.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/frame_hooks.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/time/clock.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// Where saved preferences live: `prefs.db` in the data folder, or memory that is gone at exit.
enum class PreferenceStorage { File, Memory };
// Where analytics calls go: `analytics.jsonl` in the data folder, or a recording for tests.
enum class AnalyticsBackend { Local, Recording };

struct AppSettings {
    PlatformSettings platform;
    // A data folder that cannot be written gives memory preferences, with a warning.
    PreferenceStorage preferences = PreferenceStorage::File;
    AnalyticsBackend analytics = AnalyticsBackend::Local;
    std::uint64_t seed = 0;
    // Sleep after each frame to hold the clock's target frame rate (for windows; headless runs flat out).
    bool paceFrames = false;
    FramePacer::Timing paceTiming = FramePacer::RealTiming();
};

// The running program: owns the platform facts, the clock, the input state, the preference store, the
// analytics backend, the asset catalog, the tweens, the physics world, the haptics device, the audio device
// and the scene, installs each as current for its lifetime, and steps frames.
class App {
public:
    App(AppSettings settings, std::unique_ptr<TimeSource> timeSource);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current() { return current_; }
    static void SetCurrent(App* app) { current_ = app; }

    Scene& GetScene() { return *scene_; }
    Clock& GetClock() { return clock_; }
    Input& GetInput() { return input_; }
    Platform& GetPlatform() { return platform_; }
    PreferenceStore& GetPreferences() { return *preferences_; }
    AnalyticsSdk& GetAnalytics() { return *analytics_; }
    AssetCatalog& GetAssets() { return assets_; }
    TweenManager& GetTweens() { return tweens_; }
    PhysicsWorld& GetPhysics() { return physics_; }
    HapticsDevice& GetHaptics() { return *haptics_; }
    AudioDevice& GetAudio() { return *audio_; }

    // Where sounds come out; silent until a window's output is given, and silent again for none. Meant
    // for start-up: the new device becomes current if the app's own was, and sounds playing on the old
    // one end with it.
    void SetAudioDevice(std::unique_ptr<AudioDevice> device);

    // Where each frame's input events come from; none by default.
    void SetInputSource(std::unique_ptr<InputSource> source) { inputSource_ = std::move(source); }

    using HookId = FrameHooks::Id;
    HookId AddHook(FrameStage stage, std::function<void()> hook) {
        return hooks_.Add(stage, std::move(hook));
    }
    void RemoveHook(HookId id) { hooks_.Remove(id); }

    // One frame; with paceFrames it returns when the next frame is due.
    void StepFrame();
    // Runs up to `count` frames; stops early once a quit has been requested. Returns the frames run.
    int RunFrames(int count);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    static inline App* current_ = nullptr;

    // Each service is followed by the scope that makes it current; members go in reverse order, so the
    // scene (last) goes first and its destroy handlers still find everything else.
    AppSettings settings_;
    Platform platform_;
    CurrentScope<Platform> platformScope_{&platform_};
    Clock clock_;
    CurrentScope<Clock> clockScope_{&clock_};
    Input input_;
    CurrentScope<Input> inputScope_{&input_};
    std::unique_ptr<PreferenceStore> preferences_;
    CurrentScope<PreferenceStore> preferencesScope_{preferences_.get()};
    std::unique_ptr<AnalyticsSdk> analytics_;
    CurrentScope<AnalyticsSdk> analyticsScope_{analytics_.get()};
    AssetCatalog assets_;
    CurrentScope<AssetCatalog> assetsScope_{&assets_};
    TweenManager tweens_;
    CurrentScope<TweenManager> tweensScope_{&tweens_};
    PhysicsWorld physics_;
    CurrentScope<PhysicsWorld> physicsScope_{&physics_};
    // The page's vibration in the browser; elsewhere there is no motor and requests are logged.
    std::unique_ptr<HapticsDevice> haptics_;
    CurrentScope<HapticsDevice> hapticsScope_{haptics_.get()};
    std::unique_ptr<AudioDevice> audio_;
    CurrentScope<AudioDevice> audioScope_{audio_.get()};

    std::unique_ptr<InputSource> inputSource_;
    std::vector<InputEvent> frameEvents_;
    FrameHooks hooks_;
    CurrentScope<FrameHooks> hooksScope_{&hooks_};
    bool quitRequested_ = false;
    FramePacer pacer_;

    CurrentScope<App> appScope_{this};
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene::Scope> sceneScope_;
};

}  // namespace engine
