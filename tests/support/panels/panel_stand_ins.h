#pragma once

#include <memory>

#include "engine/scene/scene.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "src/panel_manager/panel_faces.h"
#include "tests/support/app_fixture.h"

namespace test_support {

// Counts what the level flow and the doors ask of the heads-up display.
class HudStandIn : public VellFramework::GameHud {
public:
    int progressShown = 0;
    int previewShown = 0;

    void ShowARateOfProgress() override { ++progressShown; }
    void ShowRoomPreview() override { ++previewShown; }
};

class VictoryStandIn : public VellFramework::VictoryScreen {};

// For tests below the interface: an "[UI]" canvas and one-object templates "GamePanel" and
// "VictoryPanel" whose panels only count calls. `write` puts a file under the scratch content folder.
template <class WriteContent>
void InstallPanelStandIns(engine::Scene& scene, WriteContent write) {
    engine::RegisterUiComponents();
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<HudStandIn>("GamePanel");
    registry.Register<VictoryStandIn>("VictoryPanel");
    write("templates/GamePanel.json", R"({"name": "GamePanel", "components": [{"type": "GamePanel"}]})");
    write("templates/VictoryPanel.json",
          R"({"name": "VictoryPanel", "components": [{"type": "VictoryPanel"}]})");
    scene.AddRoot(engine::SceneObject::CreateDetached("[UI]", std::make_unique<engine::RectTransform>()))
        .AddComponent<engine::Canvas>();
}

}  // namespace test_support
