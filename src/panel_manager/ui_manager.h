#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "src/core/mono_singleton.h"
#include "src/core/type_name.h"
#include "src/panel_manager/v_base_panel.h"

namespace VellFramework {

// The key of a panel class: its simple class name, or the name a panel face declares for the panel
// that implements it (see panel_faces.h).
template <class T>
std::string PanelName() {
    if constexpr (requires { T::kPanelName; }) {
        return std::string(T::kPanelName);
    } else {
        return SimpleTypeName<T>();
    }
}

// Keeps one live panel per panel class and shows, hides and finds panels by class. A panel is made on
// first request from the template named like its class, under the interface canvas, and kept for the
// run unless hidden with destruction.
class UIManager : public MonoSingleton<UIManager> {
public:
    // Names the folder of the panel templates; lookups use the class name alone.
    std::string panelRootPath = "UI";
    // The live panels by class name.
    std::map<std::string, engine::Ref<VBasePanel>> panelsDic;

    // The canvas of the active object "[UI]"; null without one.
    engine::Canvas* canvas();

    // Shows the panel of class `T`, creating it first if needed. A panel that is already showing is
    // shown again only with `isRepeatShow`. Null when the panel cannot be made (no template, no canvas).
    template <std::derived_from<VBasePanel> T>
    T* ShowPanel(bool isRepeatShow = false) {
        T* panel = nullptr;
        if (!GetPanel(panel)) {
            panel = InstantiatePanel<T>();
        }
        if (panel && (!panel->isShowing() || isRepeatShow)) {
            panel->ShowPanel();
        }
        return panel;
    }

    // Hides the panel of class `T` if there is one (hiding never creates a panel). With
    // `isDestroyOnPanelHide` the class is forgotten at once and the panel's object is destroyed after
    // its hide handlers.
    template <std::derived_from<VBasePanel> T>
    void HidePanel(bool isDestroyOnPanelHide = false) {
        T* panel = nullptr;
        if (GetPanel(panel)) {
            HideRegistered(PanelName<T>(), *panel, isDestroyOnPanelHide);
        }
    }

    // Reads the pictures named in the template of panel `T` ahead of its first showing, one a frame, so
    // that the frame that makes the panel does not read them all (the renderer uploads them ahead too).
    // Nothing for a panel made already.
    template <std::derived_from<VBasePanel> T>
    void ReadPanelAhead() {
        T* panel = nullptr;
        if (!GetPanel(panel)) {
            ReadAhead(PanelName<T>());
        }
    }
    void OnUpdate(float deltaTime) override;

    // The registered panel of class `T`; never creates one.
    template <std::derived_from<VBasePanel> T>
    bool GetPanel(T*& havepanel) const {
        const auto found = panelsDic.find(PanelName<T>());
        havepanel = found == panelsDic.end() ? nullptr : dynamic_cast<T*>(found->second.Get());
        return havepanel != nullptr;
    }

private:
    using PanelAttacher = std::function<VBasePanel*(engine::SceneObject&)>;

    template <std::derived_from<VBasePanel> T>
    T* InstantiatePanel() {
        const std::string name = PanelName<T>();
        VBasePanel* made = InstantiatePanel(name, [&](engine::SceneObject& instance) -> VBasePanel* {
            if (T* found = instance.GetComponent<T>()) {
                return found;
            }
            if constexpr (std::is_abstract_v<T>) {
                return dynamic_cast<T*>(AddRegisteredPanel(instance, name));
            } else {
                return &instance.AddComponent<T>();
            }
        });
        return static_cast<T*>(made);
    }

    // Loads the template `name`, builds it under the canvas keeping its local layout, takes (or adds)
    // the panel component, deactivates and names the copy and registers it.
    VBasePanel* InstantiatePanel(const std::string& name, const PanelAttacher& attach);
    // Adds the component type registered under `name`, for panel faces that cannot be made themselves.
    static VBasePanel* AddRegisteredPanel(engine::SceneObject& instance, const std::string& name);
    void HideRegistered(const std::string& name, VBasePanel& panel, bool destroy);
    void ReadAhead(const std::string& name);

    engine::Ref<engine::Canvas> _canvas;
    std::vector<std::string> _picturesAhead;  // still to read, the next one last
};

}  // namespace VellFramework
