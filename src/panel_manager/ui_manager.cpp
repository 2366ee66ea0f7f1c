/*
 * Makes panels from templates under the interface canvas, registers them by name, and hides or
 * destroys them on request. The header's class templates turn a panel class into a name and a way
 * to attach its component, and the functions here do the rest. Separately, a panel's template can
 * be scanned for asset keys, which OnUpdate then loads one per frame.
 */
#include "src/panel_manager/ui_manager.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/sprite.h"
#include "engine/scene/scene.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "src/pools/res_manager.h"

namespace VellFramework {

engine::Canvas* UIManager::canvas() {
    // The search by name runs again only when the cached canvas is missing or no longer alive.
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
        // Without this the copy would stay under the canvas unregistered, and each later request
        // would add another.
        engine::Destroy(*instance);
        return nullptr;
    }
    // isShowing reads this active flag, so a new panel must start inactive or ShowPanel would take
    // it as already showing and skip its show handlers.
    instance->SetActive(false);
    instance->SetName(name);
    // Assignment also replaces an entry left by a panel that has since been destroyed.
    panelsDic[name] = panel;
    return panel;
}

VBasePanel* UIManager::AddRegisteredPanel(engine::SceneObject& instance, const std::string& name) {
    const engine::ComponentType* type = engine::ComponentRegistry::Global().Find(name);
    if (!type) {
        return nullptr;
    }
    // A registered type that is not a panel gives null, and InstantiatePanel then destroys the
    // copy.
    return dynamic_cast<VBasePanel*>(&instance.AttachComponent(type->create()));
}

namespace {

// The keys of the assets a template's fields name ({"asset": key}), nested templates' included.
void CollectAssetKeys(const nlohmann::json& value, std::vector<std::string>& keys) {
    if (value.is_object()) {
        if (const auto asset = value.find("asset"); asset != value.end() && asset->is_string()) {
            keys.push_back(asset->get<std::string>());
        }
        // The search goes on below an object that has a key of its own, so {"icon": {"asset":
        // "a"}} yields "a" at any depth.
        for (const auto& [name, field] : value.items()) {
            CollectAssetKeys(field, keys);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) {
            CollectAssetKeys(item, keys);
        }
    }
}

// Walks a node's own components first, then its nested template, then its children.
void CollectAssetKeys(const engine::TemplateNode& node, std::vector<std::string>& keys) {
    for (const engine::TemplateComponent& component : node.components) {
        CollectAssetKeys(component.fields, keys);
    }
    if (node.nested) {
        CollectAssetKeys(node.nested->root, keys);
    }
    for (const engine::TemplateNode& child : node.children) {
        CollectAssetKeys(child, keys);
    }
}

}  // namespace

void UIManager::ReadAhead(const std::string& name) {
    const std::shared_ptr<engine::Template> source = ResManager::VInstance()->Load<engine::Template>(name);
    if (!source) {
        return;
    }
    std::vector<std::string> keys;
    CollectAssetKeys(source->root, keys);
    // Read in the template's order: the list is taken from its end.
    _picturesAhead.insert(_picturesAhead.end(), keys.rbegin(), keys.rend());
}

void UIManager::OnUpdate(float /*deltaTime*/) {
    if (_picturesAhead.empty()) {
        return;
    }
    // A key that names no picture (another kind of asset) reads nothing.
    ResManager::VInstance()->Load<engine::Sprite>(_picturesAhead.back());
    // The key is dropped whatever the load gave, so a failing one is not tried again.
    _picturesAhead.pop_back();
}

void UIManager::HideRegistered(const std::string& name, VBasePanel& panel, bool destroy) {
    if (destroy) {
        // Added last, so handlers registered earlier still find the object. The reference covers
        // the case where one of them has already destroyed it.
        panel.OnPanelHide([object = engine::Ref<engine::SceneObject>(panel.Object())] {
            if (engine::SceneObject* alive = object.Get()) {
                engine::Destroy(*alive);
            }
        });
        // Forgotten before hiding, so a hide handler that asks for this class gets a new panel,
        // not the one about to be destroyed.
        panelsDic.erase(name);
    }
    panel.HidePanel();
}

}  // namespace VellFramework
