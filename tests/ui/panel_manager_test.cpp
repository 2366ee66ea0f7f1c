/*
 * Follows a panel through the panel manager: made from a template on first show, shown again,
 * hidden, destroyed, and refused when its template or the canvas is missing. Probe panels write
 * their Show and Hide calls into a shared journal, and the handlers added by the tests write there
 * too, so one comparison checks both what ran and in which order. The last test watches the asset
 * catalogue's count of additions to see on which frame a panel's pictures are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/png.h"
#include "engine/assets/sprite.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/image.h"
#include "src/core/mono_singleton.h"
#include "src/panel_manager/ui_manager.h"
#include "tests/support/ui_fixture.h"

namespace {

using VellFramework::UIManager;

// Writes what happens to it, in order, into a journal shared by all instances.
std::vector<std::string> journal;

// The overrides call the base version first and record afterwards, so an entry means that the base
// work is done. ButtonRegister is the exception and just counts.
class ProbePanel : public VBasePanel {
public:
    int adapts = 0;
    int buttonRegisters = 0;

protected:
    void Show() override {
        VBasePanel::Show();
        journal.push_back("Show");
    }
    void Hide() override {
        VBasePanel::Hide();
        journal.push_back("Hide");
    }
    void Adapt(VellFramework::DeviceInfo::DeviceDPIType dpiType) override {
        ++adapts;
        VBasePanel::Adapt(dpiType);
    }
    void ButtonRegister() override { ++buttonRegisters; }
};

// A panel whose template does not carry it.
class BarePanel : public VBasePanel {};

// Writes two templates into scratch content and puts a UIManager on the "[UI]" canvas. The
// singletons and the journal outlive a test, so both are cleared before anything is made.
class PanelManager : public ui_test::UiFixture {
protected:
    PanelManager() : UiFixture(test_support::Content::Scratch) {
        VellFramework::MonoSingletonRegistry::ResetAll();
        journal.clear();
        // The name has to equal the "type" in the template below, which is how the template finds
        // the class.
        engine::ComponentRegistry::Global().Register<ProbePanel>("ProbePanel");
        WriteContent("templates/ProbePanel.json",
                     R"({"name": "Template", "components": [{"type": "ProbePanel"}],
            "rectTransform": {"anchoredPosition": [10, 20]}})");
        // Has no components entry, so a BarePanel can come only from the manager adding it to the
        // made object.
        WriteContent("templates/BarePanel.json", R"({"name": "Bare", "rectTransform": {}})");
        canvas = &AddCanvas("[UI]");
        manager = &canvas->Object().AddComponent<UIManager>();
    }

    template <class T>
    bool Registered() const {
        // The pointer is there to select the panel type; what is written to it is dropped and the
        // returned bool is the answer.
        T* panel = nullptr;
        return manager->GetPanel(panel);
    }

    engine::Canvas* canvas = nullptr;
    UIManager* manager = nullptr;
};

TEST_F(PanelManager, MakesThePanelFromItsTemplateUnderTheCanvasOnFirstShow) {
    EXPECT_FALSE(Registered<ProbePanel>());
    // Hiding a panel that was not made yet must neither make it nor leave an entry in the
    // dictionary.
    manager->HidePanel<ProbePanel>();
    EXPECT_TRUE(manager->panelsDic.empty());

    ProbePanel* panel = manager->ShowPanel<ProbePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Registered<ProbePanel>());
    // The object takes the panel type's name, not the "Template" written in the JSON.
    EXPECT_EQ(panel->Object().Name(), "ProbePanel");
    EXPECT_EQ(panel->GetTransform().Parent(), &canvas->GetTransform());
    EXPECT_EQ(static_cast<engine::RectTransform&>(panel->GetTransform()).AnchoredPosition(),
              engine::Vector2(10, 20));
    EXPECT_TRUE(panel->isShowing());
    EXPECT_EQ(panel->buttonRegisters, 1);
    // A second show hands back the same instance instead of making another.
    EXPECT_EQ(manager->ShowPanel<ProbePanel>(), panel);

    BarePanel* bare = manager->ShowPanel<BarePanel>();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Object().Name(), "BarePanel");
}

TEST_F(PanelManager, RepeatShowRunsHandlersAndShowAgainOnlyWhenAsked) {
    ProbePanel* panel = manager->ShowPanel<ProbePanel>();
    // The handler notes whether the panel already counted as showing when it ran, which tells a
    // repeat show from a show after hiding.
    panel->OnPanelShow([panel] { journal.push_back(panel->isShowing() ? "handler(showing)" : "handler"); });
    journal.clear();

    // The panel is already showing, so false leaves the call without effect, while true runs the
    // handlers and then Show again.
    manager->ShowPanel<ProbePanel>(false);
    EXPECT_TRUE(journal.empty());
    manager->ShowPanel<ProbePanel>(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"handler(showing)", "Show"}));

    journal.clear();
    panel->HidePanel();
    // Passing true replaces the handlers added before, which is why the journal below has "only"
    // and no entry from the first handler.
    panel->OnPanelShow([] { journal.push_back("only"); }, true);
    // The panel is hidden now, so it is shown in full although the argument is false.
    manager->ShowPanel<ProbePanel>(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"Hide", "only", "Show"}));
    // Adapt belongs to the making of the panel: one run after all these shows.
    EXPECT_EQ(panel->adapts, 1);
}

TEST_F(PanelManager, HidingWithDestructionForgetsAtOnceAndTheNextShowMakesAFreshPanel) {
    ProbePanel* first = manager->ShowPanel<ProbePanel>();
    // A Ref turns false once its object is destroyed, so it can be tested after the raw pointer
    // has gone stale.
    const engine::Ref<ProbePanel> firstRef(first);
    // Runs after Hide and while the object still exists, so reading the panel through the captured
    // pointer is valid. The plain "after" expected below shows that isShowing is already false by
    // then.
    first->OnPanelHide([first] { journal.push_back(first->isShowing() ? "after(showing)" : "after"); });
    journal.clear();

    manager->HidePanel<ProbePanel>(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Hide", "after"}));
    EXPECT_FALSE(Registered<ProbePanel>());
    // The manager forgets the panel at once, but the object itself lives on until the frame is
    // stepped.
    EXPECT_TRUE(firstRef);
    StepFrames(1);
    EXPECT_FALSE(firstRef);

    ProbePanel* second = manager->ShowPanel<ProbePanel>();
    ASSERT_NE(second, nullptr);
    // The counter starts from zero in a new instance, so 1 here means a fresh panel was adapted
    // once.
    EXPECT_EQ(second->adapts, 1);
    EXPECT_TRUE(Registered<ProbePanel>());
}

TEST_F(PanelManager, NoTemplateOrNoCanvasMakesNoPanel) {
    // No template is written for this type, so the show fails and must not leave a null entry
    // behind.
    class Unknown : public VBasePanel {};
    EXPECT_EQ(manager->ShowPanel<Unknown>(), nullptr);
    EXPECT_TRUE(manager->panelsDic.empty());
}

TEST_F(PanelManager, WithoutAnInterfaceRootNoPanelCanBeMade) {
    // The manager finds its canvas by the name "[UI]", so renaming the object is enough to take
    // the canvas away.
    canvas->Object().SetName("Elsewhere");
    EXPECT_EQ(manager->canvas(), nullptr);
    EXPECT_EQ(manager->ShowPanel<ProbePanel>(), nullptr);
    EXPECT_TRUE(manager->panelsDic.empty());
}

// The pictures a panel's template names are read one a frame ahead of its first showing, which then
// reads none; reading ahead makes no panel.
TEST_F(PanelManager, ReadsAPanelsPicturesAheadOneAFrame) {
    engine::AssetCatalog& catalog = *engine::AssetCatalog::Current();
    for (const char* name : {"A", "B"}) {
        // Sixteen bytes of value 200, four for each pixel of a 2 x 2 picture.
        const std::vector<std::uint8_t> pixels(2 * 2 * 4, 200);
        std::string error;
        std::filesystem::create_directories(catalog.Root() / "sprites/UI");
        ASSERT_TRUE(engine::WritePng(catalog.Root() / "sprites/UI" / (std::string(name) + ".png"), 2, 2,
                                     pixels, error))
            << error;
    }
    // Replaces the fixture's template. Tint has an image without a sprite and so adds nothing to
    // read, while B sits below it to prove that nested children are searched too.
    WriteContent("templates/ProbePanel.json", R"({"name": "Template", "components": [{"type": "ProbePanel"}],
        "rectTransform": {}, "children": [
          {"name": "A", "rectTransform": {}, "components": [{"type": "Image", "sprite": {"asset": "UI/A"}}]},
          {"name": "Tint", "rectTransform": {}, "components": [{"type": "Image", "color": "#FFFFFF"}],
           "children": [{"name": "B", "rectTransform": {},
                         "components": [{"type": "Image", "sprite": {"asset": "UI/B"}}]}]}]})");
    manager->ReadPanelAhead<ProbePanel>();
    // The baseline for the counts below: one frame brings it to before + 1 for the first picture,
    // the next to before + 2, and three more frames change nothing.
    const std::size_t before = catalog.Additions();
    StepFrames(1);
    EXPECT_EQ(catalog.Additions(), before + 1);
    StepFrames(1);
    EXPECT_EQ(catalog.Additions(), before + 2);
    StepFrames(3);
    EXPECT_EQ(catalog.Additions(), before + 2);
    EXPECT_FALSE(Registered<ProbePanel>());

    ProbePanel* panel = manager->ShowPanel<ProbePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(catalog.Additions(), before + 2) << "shown from the pictures read ahead";
    const engine::Transform* b = panel->GetTransform().Find("Tint/B");
    ASSERT_NE(b, nullptr);
    // Loading the same key again must give the very sprite that the panel uses.
    EXPECT_EQ(b->Object().GetComponent<engine::Image>()->sprite, catalog.Load<engine::Sprite>("UI/B"));
    manager->ReadPanelAhead<ProbePanel>();
    StepFrames(2);
    EXPECT_EQ(catalog.Additions(), before + 2) << "a panel made already reads nothing ahead";
}

}  // namespace
