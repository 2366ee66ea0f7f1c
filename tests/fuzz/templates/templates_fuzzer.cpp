// The template loader with every component of the game registered, against the shipped catalog (so that
// sprites, materials and nested templates resolve): any text is refused with a message naming the place,
// or loads; what loads is built into the scene of a fresh headless app, which then runs two frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "engine/time/virtual_time_source.h"
#include "src/bootstrap/register_game_components.h"
#include "src/core/mono_singleton.h"
#include "tests/fuzz/support/require.h"

namespace {

using fuzz_support::Require;

// Preferences in memory and analytics recorded, so that only the data folder in the build is written.
engine::AppSettings HeadlessSettings() {
    engine::AppSettings settings;
    settings.platform.assetsFolder = ROOM_RUNNER_ASSETS_DIR;
    settings.platform.dataFolder = ROOM_RUNNER_FUZZ_DATA_DIR;
    settings.preferences = engine::PreferenceStorage::Memory;
    settings.analytics = engine::AnalyticsBackend::Recording;
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Logger::Instance().SetStderrEnabled(false);
    RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VellFramework::MonoSingletonRegistry::ResetAll();
    engine::App app(HeadlessSettings(), std::make_unique<engine::VirtualTimeSource>());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::shared_ptr<engine::Template> source = engine::Template::Parse(
        text, "Fuzzed", "Fuzzed.json", &app.GetAssets(), engine::ComponentRegistry::Global(), error);
    if (!source) {
        Require(!error.empty(), "a refused template came without a message");
        return 0;
    }
    if (engine::Instantiate(*source, app.GetScene(), nullptr, true, &app.GetAssets())) {
        app.RunFrames(2);
    }
    return 0;
}
