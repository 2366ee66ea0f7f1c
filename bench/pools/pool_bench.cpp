// A warm pool hands out and takes back an object of ten scene objects while 0, 99 or 999 others are out;
// the peer builds the same template afresh and destroys it, as code without a pool would, with as many
// copies in the scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/paired_run.h"
#include "engine/app/app.h"
#include "engine/templates/instantiate.h"
#include "engine/time/virtual_time_source.h"
#include "src/core/mono_singleton.h"
#include "src/pools/object_pool_manager.h"

namespace {

namespace fs = std::filesystem;

// A spinning label with a little state, so that building one costs what a real prop costs.
class Spinner : public engine::Behaviour {
public:
    float speed = 0;
    std::string caption;
};

constexpr const char* kTemplate = R"({
  "name": "Prop",
  "components": [ { "type": "Spinner", "speed": 1, "caption": "root" } ],
  "children": [
    { "name": "A", "components": [ { "type": "Spinner", "speed": 2, "caption": "a" } ] },
    { "name": "B", "components": [ { "type": "Spinner", "speed": 3, "caption": "b" } ] },
    { "name": "C", "transform": { "localPosition": [0, 1, 0] } },
    { "name": "D", "children": [ { "name": "D1" }, { "name": "D2" } ] },
    { "name": "E", "transform": { "localScale": [2, 2, 2] } },
    { "name": "F", "components": [ { "type": "Spinner", "caption": "f" } ] },
    { "name": "G" } ]
})";

// One app with the ten-object template on disk, shared by both measurements.
struct World {
    World() : folder(fs::temp_directory_path() / ("room-runner-pool-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(folder / "assets" / "templates");
        std::ofstream(folder / "assets" / "templates" / "Prop.json") << kTemplate;
        engine::ComponentRegistry::Global()
            .Register<Spinner>("Spinner")
            .Field("speed", &Spinner::speed)
            .Field("caption", &Spinner::caption);
        engine::AppSettings settings;
        settings.platform.dataFolder = folder / "data";
        settings.platform.assetsFolder = folder / "assets";
        settings.preferences = engine::PreferenceStorage::Memory;
        app = std::make_unique<engine::App>(settings, std::make_unique<engine::VirtualTimeSource>());
        app->GetScene().CreateObject("ObjectPoolManager").AddComponent<VellFramework::ObjectPoolManager>();
        prop = app->GetAssets().Load<engine::Template>("Prop");
    }
    ~World() {
        app.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    std::unique_ptr<engine::App> app;
    std::shared_ptr<engine::Template> prop;
};

World& TheWorld() {
    static World world;
    return world;
}

// The argument is the number of objects out while the measured one is: it included.
void PooledSpawnDespawn(benchmark::State& state) {
    World& world = TheWorld();
    auto& pools = *VellFramework::ObjectPoolManager::VInstance();
    const int out = static_cast<int>(state.range(0));
    pools.AddPoolObjectNumberTo("Prop", out + 1);
    std::vector<engine::SceneObject*> held;
    for (int i = 1; i < out; ++i) {
        held.push_back(&pools.Spawn("Prop", {0, 0, 5}, engine::Quaternion::Identity())->Object());
    }
    for (auto _ : state) {
        engine::Transform* spawned = pools.Spawn("Prop", {0, 0, 5}, engine::Quaternion::Identity());
        benchmark::DoNotOptimize(spawned);
        pools.DeSpawn(spawned->Object());
    }
    for (engine::SceneObject* object : held) {
        pools.DeSpawn(*object);
    }
    benchmark::DoNotOptimize(world.prop);
}

void InstantiateDestroy(benchmark::State& state) {
    World& world = TheWorld();
    engine::Scene& scene = world.app->GetScene();
    const int out = static_cast<int>(state.range(0));
    std::vector<engine::SceneObject*> held;
    for (int i = 1; i < out; ++i) {
        held.push_back(engine::Instantiate(*world.prop, scene, nullptr, true, nullptr));
    }
    for (auto _ : state) {
        engine::SceneObject* made = engine::Instantiate(*world.prop, scene, nullptr, true, nullptr);
        benchmark::DoNotOptimize(made);
        scene.Destroy(*made);
        scene.ProcessDestroyQueue();  // destruction is deferred to the end of the frame
    }
    for (engine::SceneObject* object : held) {
        scene.Destroy(*object);
    }
    scene.ProcessDestroyQueue();
}

BENCHMARK(PooledSpawnDespawn)->Arg(1)->Arg(100)->Arg(1000);
BENCHMARK(InstantiateDestroy)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    using bench_support::Ratio;
    return bench_support::RunWithRatios(
        argc, argv,
        {{"instantiate+destroy / pooled spawn+despawn, 10-object template, 1 out", "InstantiateDestroy/1",
          "PooledSpawnDespawn/1", Ratio::Goal::AtLeast, 10.0},
         {"instantiate+destroy / pooled spawn+despawn, 10-object template, 100 out", "InstantiateDestroy/100",
          "PooledSpawnDespawn/100", Ratio::Goal::AtLeast, 10.0},
         {"instantiate+destroy / pooled spawn+despawn, 10-object template, 1000 out",
          "InstantiateDestroy/1000", "PooledSpawnDespawn/1000", Ratio::Goal::AtLeast, 10.0}});
}
