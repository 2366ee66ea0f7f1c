#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/text_layout.h"
#include "engine/scene/behaviour.h"

namespace engine {

struct GuiStyle {
    int fontSize = 14;  // pixels
    Color textColor = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiLabel {
    // GUI units are pixels from the top left corner of the screen.
    Rect area;
    std::string text;
    GuiStyle style;
};

// What the immediate-mode pass collects in one frame: drawn over everything, then forgotten.
class Gui {
public:
    void Label(const Rect& area, std::string text, const GuiStyle& style = {}) {
        labels_.push_back({area, std::move(text), style});
    }
    const std::vector<GuiLabel>& Labels() const { return labels_; }
    void Clear() { labels_.clear(); }

private:
    std::vector<GuiLabel> labels_;
};

// A behaviour that draws in the immediate-mode pass: the renderer calls DrawGui on every enabled one on
// an active object, once per rendered frame, after the interface.
class GuiBehaviour : public Behaviour {
public:
    virtual void DrawGui(Gui& gui) = 0;
};

}  // namespace engine
