#include "src/panel_manager/ui_manager.h"

#include <memory>

#include "engine/scene/scene.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "src/pools/res_manager.h"

namespace VellFramework {

engine::Canvas* UIManager::canvas() {
    if (engine::Canvas* alive = _canvas.Get()) {
        return alive;
    }
    engine::Scene* scene = GetScene();
    engine::SceneObject* root = scene ? scene->Find("[UI]") : nullptr;
    _canvas = root ? root->GetComponent<engine::Canvas>() : nullptr;
    return _canvas.Get();
}

VBasePanel* UIManager::InstantiatePanel(const std::string& name, const PanelAttacher& attach) {
    const std::shared_ptr<engine::Template> source = ResManager::VInstance()->Load<engine::Template>(name);
    engine::Canvas* parent = canvas();
    if (!source || !parent) {
        return nullptr;
    }
    engine::SceneObject* instance = engine::Instantiate(*source, &parent->GetTransform(), true);
    if (!instance) {
        return nullptr;
    }
    VBasePanel* panel = attach(*instance);
    if (!panel) {
        engine::Destroy(*instance);
        return nullptr;
    }
    instance->SetActive(false);
    instance->SetName(name);
    panelsDic[name] = panel;
    return panel;
}

VBasePanel* UIManager::AddRegisteredPanel(engine::SceneObject& instance, const std::string& name) {
    const engine::ComponentType* type = engine::ComponentRegistry::Global().Find(name);
    if (!type) {
        return nullptr;
    }
    return dynamic_cast<VBasePanel*>(&instance.AttachComponent(type->create()));
}

void UIManager::HideRegistered(const std::string& name, VBasePanel& panel, bool destroy) {
    if (destroy) {
        panel.OnPanelHide([object = engine::Ref<engine::SceneObject>(panel.Object())] {
            if (engine::SceneObject* alive = object.Get()) {
                engine::Destroy(*alive);
            }
        });
        panelsDic.erase(name);
    }
    panel.HidePanel();
}

}  // namespace VellFramework
