/*
 * Writes JSON templates to scratch content, loads them through the asset catalog and checks the
 * outcome: a good one becomes laid-out UI objects with their components set, a bad one fails to
 * load and logs where and why. The key passed to Load is the file's name under templates, without
 * its extension.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_catalog.h"
#include "engine/log/log.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/ui_fixture.h"

namespace {

class UiTemplates : public ui_test::UiFixture {
protected:
    UiTemplates() : UiFixture(test_support::Content::Scratch) {}

    std::shared_ptr<engine::Template> Load(const std::string& key) {
        return engine::AssetCatalog::Current()->Load<engine::Template>(key);
    }
};

// Hud stretches over the 1080 x 1920 canvas. Bar spans its width less 40, so 20 to 1060, and hangs
// 10 below the top with a height of 30, so 1880 to 1910. Label has an empty rectTransform and
// falls back to the parent's centre, (540, 1895). The fill amount of 1.5 must arrive limited to 1,
// just as when set from code.
TEST_F(UiTemplates, BuildsUiRectanglesLaidOutInTheirParent) {
    WriteContent("templates/Hud.json", R"({
      "name": "Hud",
      "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      "children": [
        { "name": "Bar",
          "rectTransform": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                             "anchoredPosition": [0, -10], "sizeDelta": [-40, 30] },
          "components": [ { "type": "Image", "imageType": "Filled", "fillAmount": 1.5 },
                          { "type": "Button", "interactable": false } ],
          "children": [ { "name": "Label", "rectTransform": {},
                          "components": [ { "type": "Text", "text": "LEVEL 7", "fontSize": 40,
                                            "alignment": "MiddleCenter" } ] } ] } ] })");
    const auto hud = Load("Hud");
    ASSERT_TRUE(hud);
    engine::Canvas& canvas = AddCanvas("[UI]");
    StepFrames(1);
    engine::SceneObject* made = engine::Instantiate(*hud, &canvas.GetTransform(), true);
    ASSERT_TRUE(made);

    ASSERT_TRUE(made->GetTransform().IsUiRectangle());
    engine::Transform* bar = made->GetTransform().Find("Bar");
    ASSERT_TRUE(bar && bar->IsUiRectangle());
    const auto corners = RectOf(bar->Object()).GetWorldCorners();
    EXPECT_EQ(corners[0], (engine::Vector3{20, 1880, 0}));
    EXPECT_EQ(corners[2], (engine::Vector3{1060, 1910, 0}));
    EXPECT_EQ(bar->Object().GetComponent<engine::Image>()->FillAmount(), 1);
    EXPECT_FALSE(bar->Object().GetComponent<engine::Button>()->interactable);
    engine::Transform* label = made->GetTransform().Find("Bar/Label");
    ASSERT_TRUE(label && label->IsUiRectangle());
    EXPECT_EQ(label->Object().GetComponent<engine::Text>()->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(RectOf(label->Object()).Position(), (engine::Vector3{540, 1895, 0}));
}

TEST_F(UiTemplates, BadRectangleSettingsFailToLoad) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"rectTransform": {"pivot": [1]}})", "/rectTransform: pivot: expected [x, y], found [1]"},
        {R"({"rectTransform": {"size": [1, 2]}})",
         "/rectTransform: size: unknown key (expected anchorMin, anchorMax, pivot, anchoredPosition or "
         "sizeDelta)"},
        {R"({"rectTransform": [0, 0]})", "/rectTransform: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LogCapture log;
        WriteContent("templates/Bad.json", c.json);
        // The cases share one key, so the template is dropped first to make Load read the file
        // just written.
        engine::AssetCatalog::Current()->Unload<engine::Template>("Bad");
        EXPECT_FALSE(Load("Bad"));
        EXPECT_FALSE(log.Lines().empty());
        // The check above doesn't stop the test, and back() on an empty list is undefined, so the
        // text is looked at only when a line exists.
        if (!log.Lines().empty()) {
            EXPECT_NE(log.Lines().back().text.find(c.error), std::string::npos) << log.Lines().back().text;
        }
    }
}

}  // namespace
