/*
 * Gives GamePanel typed access to its child widgets. Each accessor passes FindWidget a cached
 * reference and a child path, and GamePanel checks the results for null before use. The paths tie
 * the code to the template: renaming or moving a child there means changing its string here.
 */
#pragma once

#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/panel_manager/panel_faces.h"

namespace VellFramework {

// The widgets of the heads-up display's template, each found by its child path on first use.
class GamePanelProperty : public GameHud {
public:
    engine::RectTransform* SliderToStart_Rec() { return FindWidget(_sliderToStart_Rec, "SliderToStart"); }
    engine::Image* Hand_Ima() { return FindWidget(_hand_Ima, "Hand"); }
    // DismissSetting() looks for this object and the vibration holder's among the raycast hits, so
    // the image itself must be what a press strikes.
    engine::Image* AudioBtnBG_Ima() { return FindWidget(_audioBtnBG_Ima, "AudioBtnBG"); }
    engine::Image* VibratorBtnBG_Ima() { return FindWidget(_vibratorBtnBG_Ima, "VibratorBtnBG"); }
    engine::Image* SettingBtn_Ima() { return FindWidget(_settingBtn_Ima, "SettingBtn"); }
    engine::Button* Set_Btn() { return FindWidget(_set_Btn, "Set"); }
    engine::Text* LevelNumber_Tex() { return FindWidget(_levelNumber_Tex, "LevelNumber"); }
    engine::Image* RateOfProgressBG_Ima() { return FindWidget(_rateOfProgressBG_Ima, "RateOfProgressBG"); }
    // A slash steps down one level: the fill is a child of the progress background.
    engine::Image* RateOfProgress_Ima() {
        return FindWidget(_rateOfProgress_Ima, "RateOfProgressBG/RateOfProgress");
    }
    engine::Image* Room_Ima() { return FindWidget(_room_Ima, "RateOfProgressBG/Room"); }
    engine::Text* RateOfProgressText_Tex() {
        return FindWidget(_rateOfProgressText_Tex, "RateOfProgressBG/RateOfProgressText");
    }
    engine::Image* PreviewRoomBG_Ima() { return FindWidget(_previewRoomBG_Ima, "PreviewRoomBG"); }
    // The picture is a child of the frame, so scaling and moving the frame carries it along.
    engine::Image* PreviewRoom_Ima() { return FindWidget(_previewRoom_Ima, "PreviewRoomBG/PreviewRoom"); }

private:
    // Filled through the accessors above; read the widgets through those, since a field may still
    // be empty before its first lookup.
    engine::Ref<engine::RectTransform> _sliderToStart_Rec;
    engine::Ref<engine::Image> _hand_Ima;
    engine::Ref<engine::Image> _audioBtnBG_Ima;
    engine::Ref<engine::Image> _vibratorBtnBG_Ima;
    engine::Ref<engine::Image> _settingBtn_Ima;
    engine::Ref<engine::Button> _set_Btn;
    engine::Ref<engine::Text> _levelNumber_Tex;
    engine::Ref<engine::Image> _rateOfProgressBG_Ima;
    engine::Ref<engine::Image> _rateOfProgress_Ima;
    engine::Ref<engine::Image> _room_Ima;
    engine::Ref<engine::Text> _rateOfProgressText_Tex;
    engine::Ref<engine::Image> _previewRoomBG_Ima;
    engine::Ref<engine::Image> _previewRoom_Ima;
};

}  // namespace VellFramework
