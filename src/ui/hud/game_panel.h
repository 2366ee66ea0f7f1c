#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ui/event_system.h"
#include "src/ui/hud/game_panel_property.h"

namespace VellFramework {

// The heads-up display of a level: level number, the room's progress, the room preview that flies into
// its corner, the slide-to-start hint that waits for the first touch, and the settings that slide out
// the sound and vibration switches.
class GamePanel final : public GamePanelProperty {
public:
    static constexpr std::string_view kHandTweenId = "HandTween";
    static constexpr std::string_view kShowSettingTweenId = "ShowSetting";

    // True from the moment the settings slide out until they have slid back in.
    bool showingSetting = false;

    void ShowARateOfProgress() override;
    void ShowRoomPreview() override;
    // Shows the start hint and swings the hand until the first touch.
    void ShowHand();

protected:
    // Every showing (one per level) waits for a new first touch and refreshes the level label.
    void Show() override;
    void ButtonRegister() override;
    void Update() override;

private:
    void OnSetBtnClick();
    void StartPlay();
    // A press anywhere but on a switch holder slides the settings back in.
    void DismissSetting(const std::vector<engine::RaycastResult>& hits);
    void SetHoldersActive(bool active);
    void FlyPreviewToCorner();
    void PlacePreviewInTheMiddle();
};

}  // namespace VellFramework
