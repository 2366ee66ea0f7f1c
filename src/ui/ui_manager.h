#pragma once

#include <map>
#include <string>

#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "src/core/mono_singleton.h"
#include "src/core/type_name.h"
#include "src/ui/v_base_panel.h"

namespace VellFramework {

// Keeps one live panel per panel class and shows, hides and finds panels by class.
class UIManager : public MonoSingleton<UIManager> {
public:
    // The live panels by simple class name.
    std::map<std::string, engine::Ref<VBasePanel>> panelsDic;

    // Creates the panel on first request. A panel already showing is shown again only with
    // `isRepeatShow`.
    template <class T>
    T* ShowPanel(bool isRepeatShow = false) {
        T* panel = nullptr;
        if (!GetPanel(panel)) {
            panel = &InstantiatePanel<T>();
        }
        if (!panel->isShowing() || isRepeatShow) {
            panel->ShowPanel();
        }
        return panel;
    }

    // Never creates a panel.
    template <class T>
    bool GetPanel(T*& havepanel) const {
        const auto found = panelsDic.find(SimpleTypeName<T>());
        havepanel = found == panelsDic.end() ? nullptr : dynamic_cast<T*>(found->second.Get());
        return havepanel != nullptr;
    }

private:
    // A hidden panel on an object named like the class, under the interface root "[UI]" when there is
    // one.
    template <class T>
    T& InstantiatePanel() {
        const std::string name = SimpleTypeName<T>();
        engine::SceneObject& holder = GetScene()->CreateObject(name, InterfaceRoot());
        holder.SetActive(false);
        T& panel = holder.AddComponent<T>();
        panelsDic[name] = &panel;
        return panel;
    }

    engine::Transform* InterfaceRoot() const;
};

}  // namespace VellFramework
