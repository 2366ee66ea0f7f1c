#pragma once

#include "engine/scene/behaviour.h"

// Base of every interface panel, shown and hidden through the panel manager by class.
class VBasePanel : public engine::Behaviour {
public:
    // The panel object's own active flag.
    bool isShowing() const;

    VBasePanel& ShowPanel();
    VBasePanel& HidePanel();

protected:
    virtual void Show();
    virtual void Hide();
};
