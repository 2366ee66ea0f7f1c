#pragma once

#include <string>

#include "engine/render/gui.h"

// Frame-rate readout in the top-left corner: whole frames per second from the smoothed frame time.
class ShowFps : public engine::GuiBehaviour {
public:
    engine::GuiStyle style{.fontSize = 60, .textColor = engine::Color::Red()};

    // The readout for a smoothed frame time; "0" while there is none (first frame, paused time).
    static std::string FpsText(float smoothDeltaTime);

    void DrawGui(engine::Gui& gui) override;
};
