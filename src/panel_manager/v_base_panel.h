#pragma once

#include <any>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "src/core/delegate.h"
#include "src/core/delegate_list.h"
#include "src/util/device_info.h"

// The argument list of a show or hide request: any values, empty when the caller gives none.
using PanelArgs = std::vector<std::any>;

// Base of every interface panel, shown and hidden through the panel manager by class. A panel runs its
// show handlers, then `Show()`; `Hide()`, then its hide handlers. It adapts to the device's screen class
// once, on its first showing.
class VBasePanel : public engine::Behaviour {
public:
    using PanelAction = VellFramework::Delegate<void()>;

    bool hadAdapt = false;
    PanelArgs showArgs;
    PanelArgs hideArgs;

    // The panel object's own active flag (not whether its parents are active).
    bool isShowing() const;

    VBasePanel& ShowPanel(PanelArgs args = {});
    VBasePanel& HidePanel(PanelArgs args = {});
    // Appends `action` to the show handlers, or with `isEmpty` replaces all of them by it.
    VBasePanel& OnPanelShow(PanelAction action, bool isEmpty = false);
    VBasePanel& OnPanelHide(PanelAction action, bool isEmpty = false);

protected:
    // The creation handler registers the buttons.
    void Awake() override { ButtonRegister(); }

    // Adapts once, then activates the panel's object.
    virtual void Show();
    // Deactivates the panel's object.
    virtual void Hide();
    virtual void Adapt(VellFramework::DeviceInfo::DeviceDPIType dpiType);
    virtual void ButtonRegister() {}

    // Runs `handler` on this panel at each click of `button` (none: nothing), for as long as the panel
    // lives.
    template <class Panel>
    void ListenToClicks(engine::Button* button, void (Panel::*handler)()) {
        if (button) {
            button->onClick.AddListener([self = engine::Ref<Panel>(static_cast<Panel*>(this)), handler] {
                if (Panel* panel = self.Get()) {
                    (panel->*handler)();
                }
            });
        }
    }

    // The widget accessors of the property classes: the cached widget while it is alive, otherwise the
    // `W` of the child at `path` (a UI rectangle when `W` is a transform type), cached. A missing child
    // or component gives null, silently: the templates provide every child a panel uses.
    template <class W>
    W* FindWidget(engine::Ref<W>& cache, std::string_view path) const {
        if (W* alive = cache.Get()) {
            return alive;
        }
        engine::Transform* child = GetTransform().Find(path);
        W* found = nullptr;
        if (child) {
            if constexpr (std::is_base_of_v<engine::Transform, W>) {
                found = dynamic_cast<W*>(child);
            } else {
                found = child->Object().template GetComponent<W>();
            }
        }
        cache = found;
        return found;
    }

private:
    VellFramework::DelegateList<void()> _showPanelAction;
    VellFramework::DelegateList<void()> _hidePanelAction;
};

// Marks objects inside a panel template for authoring tools that walk a panel's hierarchy; the running
// game reads neither flag.
namespace VELL_KIT::VellFramework::Managers::UIManager::Base {
class UIPanelIgnoreComponent : public engine::Behaviour {
public:
    bool ignoreSelf = false;
    bool ignoreChildren = false;
};
}  // namespace VELL_KIT::VellFramework::Managers::UIManager::Base
