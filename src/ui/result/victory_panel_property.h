/*
 * Gives the victory panel typed access to its child widgets, each looked up by path and kept in a
 * reference. The nesting matters to the animations, which move or scale a parent and rely on its
 * children following.
 */
#pragma once

#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/panel_manager/panel_faces.h"

namespace VellFramework {

// The widgets of the victory panel's template.
class VictoryPanelProperty : public VictoryScreen {
public:
    engine::Image* PanelBG_Ima() { return FindWidget(_panelBG_Ima, "PanelBG"); }
    // The entrance and the leaving need both this button and the banner: if either is missing,
    // VictoryPanel skips the animation and ignores the click.
    engine::Button* ContinueButton_Btn() { return FindWidget(_continueButton_Btn, "ContinueButton"); }
    engine::Text* ContinueText_Tex() { return FindWidget(_continueText_Tex, "ContinueButton/ContinueText"); }
    // Scaling this group to 0 takes the coin, its background, icon and number with it.
    engine::RectTransform* Award_Rec() { return FindWidget(_award_Rec, "Award"); }
    engine::RectTransform* Coin_Rec() { return FindWidget(_coin_Rec, "Award/Coin"); }
    engine::Image* CoinBG_Ima() { return FindWidget(_coinBG_Ima, "Award/Coin/CoinBG"); }
    engine::Image* CoinIcon_Ima() { return FindWidget(_coinIcon_Ima, "Award/Coin/CoinIcon"); }
    engine::Text* CoinNumber_Tex() { return FindWidget(_coinNumber_Tex, "Award/Coin/CoinNumber"); }
    engine::Image* VictoryBanner_Ima() { return FindWidget(_victoryBanner_Ima, "VictoryBanner"); }
    engine::Text* VictoryText_Tex() { return FindWidget(_victoryText_Tex, "VictoryBanner/VictoryText"); }

private:
    // Caches for the accessors, which are the way to reach a widget.
    engine::Ref<engine::Image> _panelBG_Ima;
    engine::Ref<engine::Button> _continueButton_Btn;
    engine::Ref<engine::Text> _continueText_Tex;
    engine::Ref<engine::RectTransform> _award_Rec;
    engine::Ref<engine::RectTransform> _coin_Rec;
    engine::Ref<engine::Image> _coinBG_Ima;
    engine::Ref<engine::Image> _coinIcon_Ima;
    engine::Ref<engine::Text> _coinNumber_Tex;
    engine::Ref<engine::Image> _victoryBanner_Ima;
    engine::Ref<engine::Text> _victoryText_Tex;
};

}  // namespace VellFramework
