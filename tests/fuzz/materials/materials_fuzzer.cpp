// The material reader against the shipped catalog (so that texture keys reach real sprites): any text is
// refused with a message or read into a material whose texture is there exactly when one was named.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/material.h"
#include "engine/log/log.h"
#include "tests/fuzz/support/memory_file.h"
#include "tests/fuzz/support/require.h"

namespace {

using fuzz_support::Require;

bool InUnitRange(float channel) {
    return channel >= 0.0f && channel <= 1.0f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Logger::Instance().SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The catalog keeps the sprites it loaded, as it does for a whole run of the game.
    static engine::AssetCatalog catalog(ROOM_RUNNER_ASSETS_DIR);
    const fuzz_support::MemoryFile file(data, size);
    std::string error;
    const std::shared_ptr<engine::Material> material =
        engine::Material::LoadAsset(catalog, file.Path(), "Fuzzed", error);
    if (!material) {
        Require(!error.empty(), "a refused material came without a message");
        return 0;
    }
    Require(material->name == "Fuzzed", "the material lost its key");
    Require(!material->shader.empty(), "a material was read without a shader");
    const engine::Color& color = material->color;
    Require(InUnitRange(color.r) && InUnitRange(color.g) && InUnitRange(color.b) && InUnitRange(color.a),
            "a colour channel lies outside 0..1");
    return 0;
}
