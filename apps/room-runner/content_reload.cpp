#include "apps/room-runner/content_reload.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

#include "apps/room-runner/level_templates_check.h"
#include "engine/app/app.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/log/log.h"
#include "engine/math/rect.h"
#include "engine/templates/template.h"
#include "src/level/level_manager.h"

namespace room_runner {
namespace {

constexpr auto kLookEvery = std::chrono::milliseconds(250);

// The kinds of content by folder: loading a file of a kind tells whether it is good.
struct Kind {
    std::string_view folder;
    std::string_view extension;
    std::function<bool(engine::AssetCatalog&, std::string_view key)> loads;
};

template <engine::Asset T>
Kind KindOf() {
    return {T::kFolder, T::kExtension, [](engine::AssetCatalog& catalog, std::string_view key) {
                return catalog.Load<T>(key) != nullptr;
            }};
}

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {KindOf<engine::Template>(), KindOf<engine::Sprite>(),
                                            KindOf<engine::Material>(), KindOf<engine::AudioClip>(),
                                            KindOf<engine::TextAsset>()};
    return kinds;
}

// Why `file` (relative to the assets folder) is not good content, or none when it loads or is not content.
std::optional<std::string> Problem(engine::AssetCatalog& catalog, const engine::FolderWatch::Change& change) {
    const std::string path = change.file.generic_string();
    for (const Kind& kind : Kinds()) {
        const std::string prefix = std::string(kind.folder) + "/";
        if (!path.starts_with(prefix) || !path.ends_with(kind.extension)) {
            continue;
        }
        if (change.removed) {
            return path + " is gone";
        }
        const std::string_view key =
            std::string_view(path).substr(prefix.size(), path.size() - prefix.size() - kind.extension.size());
        if (!kind.loads(catalog, key)) {
            return path + " does not load";
        }
    }
    return std::nullopt;
}

}  // namespace

void ContentProblemLabel::DrawGui(engine::Gui& gui) {
    if (text.empty()) {
        return;
    }
    engine::GuiStyle style;
    style.fontSize = 28;
    style.textColor = engine::Color{1.0f, 0.3f, 0.3f, 1.0f};
    gui.Label(engine::Rect{20, 120, 1000, 200}, text, style);
}

ContentReload::ContentReload(engine::App& app)
    : app_(app), watch_(app.GetAssets().Root()), lastLook_(std::chrono::steady_clock::now()) {
    label_ = &app.GetScene().CreateObject("ContentProblem").AddComponent<ContentProblemLabel>();
    std::printf("room-runner: watching %s for content changes\n", watch_.Root().string().c_str());
    std::fflush(stdout);
}

void ContentReload::Poll() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook_ < kLookEvery) {
        return;
    }
    lastLook_ = now;
    if (const auto changes = watch_.Look(); !changes.empty()) {
        Apply(changes);
    }
}

void ContentReload::Apply(const std::vector<engine::FolderWatch::Change>& changes) {
    // Everything is loaded afresh, so that templates holding a changed one take it too. The changed files
    // and what the game needs to build a level must load before the old set is let go; what they loaded
    // stays loaded, so the level is built from the very files that were checked.
    engine::AssetCatalog& catalog = app_.GetAssets();
    engine::AssetCatalog::Loaded previous = catalog.TakeLoaded();
    std::optional<std::string> problem;
    for (auto change = changes.begin(); !problem && change != changes.end(); ++change) {
        problem = Problem(catalog, *change);
    }
    if (!problem) {
        problem = CheckRequiredTemplates(catalog);
    }
    if (problem) {
        catalog.PutBack(std::move(previous));
        Show("content not reloaded: " + *problem + "; the last good content plays on");
        return;
    }
    Show({});
    if (auto* levels = VellFramework::LevelManager::VInstance()) {
        levels->ShowLevel(-1);
    }
    for (const auto& change : changes) {
        // The terminal shows warnings only; a designer watching it wants to see the reload too.
        const std::string line = "content reloaded: " + change.file.generic_string();
        engine::Log(line);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

void ContentReload::Show(std::string problem) {
    if (!problem.empty()) {
        engine::LogError(problem);
    }
    if (label_) {
        label_->text = std::move(problem);
    }
}

}  // namespace room_runner
