/*
 * Runs a whole engine::App frame by frame and checks what can be seen from outside: stage order,
 * fixed-step pace, quitting, scripted input, platform values and the current-service pointers.
 * Tests on the AppTest fixture attach hooks or a Witness to the fixture's app, step a chosen
 * number of frames and then read what was recorded. Hooks and Witness push into the same `order`
 * list, so one comparison covers both kinds of callback. The AppLifetime tests construct their own
 * App objects, because they are about construction and destruction, and the folder test changes
 * environment variables and puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::FrameStage;

// Writes every callback of a frame into one list shared with the frame hooks.
class Witness : public engine::Behaviour {
public:
    explicit Witness(std::vector<std::string>& order) : order_(order) {}

    // Waits twice per frame, so one frame adds an entry in the routine stage and another after
    // rendering. The loop has no exit; in the stage-order test the routine stops because its
    // object is destroyed.
    engine::Routine Waits() {
        for (;;) {
            co_await engine::NextFrame{};
            order_.push_back("routine");
            co_await engine::EndOfFrame{};
            order_.push_back("end-of-frame routine");
        }
    }

protected:
    void Start() override { order_.push_back("Start"); }
    void FixedUpdate() override { order_.push_back("FixedUpdate"); }
    void Update() override { order_.push_back("Update"); }
    void LateUpdate() override { order_.push_back("LateUpdate"); }
    void OnDestroy() override { order_.push_back("OnDestroy"); }

private:
    std::vector<std::string>& order_;
};

class AppTest : public test_support::AppFixture {
protected:
    std::vector<std::string> order;
};

TEST_F(AppTest, OneFrameRunsItsStagesInOrder) {
    const std::pair<FrameStage, const char*> stages[] = {
        {FrameStage::AfterInput, "input"},       {FrameStage::PhysicsStep, "physics"},
        {FrameStage::BeforeUpdate, "ui events"}, {FrameStage::AfterRoutines, "tweens"},
        {FrameStage::AfterLateUpdate, "camera"}, {FrameStage::Render, "render"},
    };
    for (const auto& [stage, name] : stages) {
        // The init-capture gives each hook its own std::string, so the hook does not depend on the
        // loop's `name` binding after the iteration ends.
        App().AddHook(stage, [this, name = std::string(name)] { order.push_back(name); });
    }
    auto& witness = Scene().CreateObject("W").AddComponent<Witness>(order);
    witness.StartRoutine(witness.Waits());

    StepFrames(2);  // the second frame of 1/60 s holds the first fixed step of 0.02 s
    // Drops Start and everything else from the first two frames. Time is then 2/60 = 0.033 s with
    // one fixed step done; the next two frames reach 0.050 s and 0.067 s, passing 0.04 and 0.06,
    // so each holds exactly one FixedUpdate.
    order.clear();
    StepFrames(1);
    // Destruction is deferred: the object still gets its FixedUpdate, Update, routine and
    // LateUpdate in the following frame, and OnDestroy comes after the camera hook. Its routine is
    // gone by the end of that frame, so the expected list has no second "end-of-frame routine".
    engine::Destroy(witness.Object());
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"input",
                                               "FixedUpdate",
                                               "physics",
                                               "ui events",
                                               "Update",
                                               "routine",
                                               "tweens",
                                               "LateUpdate",
                                               "camera",
                                               "render",
                                               "end-of-frame routine",
                                               "input",
                                               "FixedUpdate",
                                               "physics",
                                               "ui events",
                                               "Update",
                                               "routine",
                                               "tweens",
                                               "LateUpdate",
                                               "camera",
                                               "OnDestroy",  // gone before the frame is drawn
                                               "render"}));
}

TEST_F(AppTest, FixedStepsKeepPaceWithGameTime) {
    Scene().CreateObject("W").AddComponent<Witness>(order);
    StepFrames(61);  // Start in frame 1; fixed steps from then on
    const auto fixed = std::count(order.begin(), order.end(), "FixedUpdate");
    // 61 frames last 61/60 = 1.0167 s, which holds 50 whole steps of 0.02 s. The margin of one
    // allows for rounding at a step boundary.
    EXPECT_NEAR(static_cast<double>(fixed), 50.0, 1.0);
    EXPECT_NEAR(Clock().Time(), 61.0f / 60.0f, 1e-5f);
}

TEST_F(AppTest, RunFramesStopsOnceQuitIsRequested) {
    const auto hook = App().AddHook(FrameStage::Render, [this] {
        // The request is made while frame 5 is being rendered. That frame still finishes and
        // counts, so RunFrames gives 5 rather than 4 or 100.
        if (Clock().FrameCount() == 5) {
            App().RequestQuit();
        }
    });
    EXPECT_EQ(App().RunFrames(100), 5);
    App().RemoveHook(hook);
    // A quit request is not used up by the run it ended: a later RunFrames returns 0 without
    // stepping. The hook is removed first, so it cannot be what stops this run.
    EXPECT_EQ(App().RunFrames(3), 0);
}

TEST_F(AppTest, ScriptedInputReachesTheFrameItNames) {
    // Each script line starts with the number of the frame it applies to: a press at (100, 200) in
    // frame 2, then a release without a position in frame 3.
    auto script = engine::ScriptedInput::ParseScript("2 down 100 200\n3 up\n");
    ASSERT_TRUE(std::holds_alternative<engine::ScriptedInput>(script));
    App().SetInputSource(
        std::make_unique<engine::ScriptedInput>(std::get<engine::ScriptedInput>(std::move(script))));
    std::vector<std::pair<bool, bool>> seen;
    App().AddHook(FrameStage::AfterInput, [&] {
        const engine::Input& input = *engine::Input::Current();
        seen.emplace_back(input.PrimaryDown(), input.PrimaryUp());
    });
    StepFrames(3);
    // Down and up are edges, each true for a single frame: the press no longer shows as down in
    // frame 3. The position check below relies on the release keeping the last pointer position.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {false, true}}));
    EXPECT_EQ(engine::Input::Current()->PrimaryPosition(), (engine::Vector2{100, 200}));
}

TEST_F(AppTest, PlatformReportsProductScreenAndFolders) {
    const engine::Platform& platform = App().GetPlatform();
    EXPECT_EQ(platform.ProductName(), "Room Runner");
    EXPECT_EQ(platform.ScreenWidth(), 1080);
    EXPECT_EQ(platform.ScreenHeight(), 1920);
    EXPECT_TRUE(std::filesystem::is_directory(platform.DataFolder()));
    EXPECT_EQ(platform.StreamingAssetsFolder().filename(), "streaming");
    EXPECT_EQ(engine::Platform::Current(), &platform);
    // A zero width is refused through the return value, even though the height is valid.
    EXPECT_FALSE(App().GetPlatform().SetScreenSize(0, 100));
    EXPECT_EQ(engine::AssetCatalog::Current(), &App().GetAssets());
    EXPECT_EQ(App().GetAssets().Root(), platform.AssetsFolder());
}

TEST(AppLifetime, InstallsItsServicesAndPutsBackThePreviousOnes) {
    test_support::TempFolder data;
    engine::AppSettings settings;
    settings.platform.dataFolder = data.Path();
    engine::App outer(settings, std::make_unique<engine::VirtualTimeSource>());
    {
        // Constructing a second App while the first is alive makes the inner one's services
        // current. Leaving the block destroys it, and the checks after the block expect every
        // pointer to be back on `outer`.
        engine::App inner(settings, std::make_unique<engine::VirtualTimeSource>());
        EXPECT_EQ(engine::App::Current(), &inner);
        EXPECT_EQ(engine::Clock::Current(), &inner.GetClock());
        EXPECT_EQ(engine::Scene::Active(), &inner.GetScene());
    }
    EXPECT_EQ(engine::App::Current(), &outer);
    EXPECT_EQ(engine::Clock::Current(), &outer.GetClock());
    EXPECT_EQ(engine::Input::Current(), &outer.GetInput());
    EXPECT_EQ(engine::AssetCatalog::Current(), &outer.GetAssets());
    EXPECT_EQ(engine::Scene::Active(), &outer.GetScene());
}

TEST(PlatformFolders, DataFolderFollowsXdgThenHome) {
    // getenv gives null for an unset variable, which std::string must not be built from, hence the
    // fallback to "". The value is copied because the setenv calls below may invalidate the
    // returned pointer.
    const std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(engine::Platform::DefaultDataFolder(), std::filesystem::path("/tmp/xdg-data/room-runner"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/player", 1);
    // A relative XDG_DATA_HOME is skipped, so the folder is built from HOME plus .local/share.
    EXPECT_EQ(engine::Platform::DefaultDataFolder(),
              std::filesystem::path("/home/player/.local/share/room-runner"));
    savedXdg.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(AppLifetime, UnwritableDataFolderIsAWarningNotAFailure) {
    // Must exist before the App, because the warning is logged while the App is being constructed.
    engine::LogCapture log;
    engine::AppSettings settings;
    settings.platform.dataFolder = "/proc/room-runner-cannot-write-here";
    engine::App app(settings, std::make_unique<engine::VirtualTimeSource>());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(
        log.Lines()[0].text.starts_with("Data folder /proc/room-runner-cannot-write-here cannot be created"));
    EXPECT_EQ(app.RunFrames(2), 2);
}

}  // namespace
