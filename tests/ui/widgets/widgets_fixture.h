#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset_catalog.h"
#include "engine/scene/scene_object.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "engine/ui/register_ui_components.h"
#include "src/ui/widgets/register_widgets_components.h"
#include "tests/support/app_fixture.h"

namespace widgets_test {

// A headless app whose widgets come from small templates in the scratch content folder.
class WidgetsFixture : public test_support::AppFixture {
protected:
    WidgetsFixture() : AppFixture(test_support::Content::Scratch) {
        engine::RegisterUiComponents();
        RegisterWidgetsComponents();
    }

    // Writes the template `name` and builds a copy of it at the root of the scene.
    engine::SceneObject& Build(const std::string& name, const std::string& json) {
        WriteContent("templates/" + name + ".json", json);
        const std::shared_ptr<engine::Template> made =
            engine::AssetCatalog::Current()->Load<engine::Template>(name);
        EXPECT_TRUE(made) << name;
        engine::SceneObject* copy = made ? engine::Instantiate(*made, nullptr, true) : nullptr;
        EXPECT_TRUE(copy) << name;
        return copy ? *copy : Scene().CreateObject("missing " + name);
    }

    // Seconds of the 60 Hz virtual clock, in whole frames.
    void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace widgets_test
