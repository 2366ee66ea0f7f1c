#include <gtest/gtest.h>

#include "src/core/mono_singleton.h"
#include "src/ui/confetti/confetti_panel.h"
#include "src/ui/confetti/register_confetti_components.h"
#include "src/ui/ui_manager.h"
#include "tests/ui/ui_fixture.h"

namespace {

class ShippedConfettiPanel : public ui_test::UiFixture {
protected:
    ShippedConfettiPanel() {
        VellFramework::MonoSingletonRegistry::ResetAll();
        RegisterConfettiComponents();
        AddCanvas("[UI]").Object().AddComponent<VellFramework::UIManager>();
    }
};

TEST_F(ShippedConfettiPanel, ShowsWithItsBackground) {
    VellFramework::ConfettiPanel* panel =
        VellFramework::UIManager::VInstance()->ShowPanel<VellFramework::ConfettiPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isShowing());
    EXPECT_NE(panel->WhiteBG_Image(), nullptr);
}

}  // namespace
