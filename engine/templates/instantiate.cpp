/*
 * Builds an object tree from a template in two passes and puts it into a scene. Build creates
 * objects and components depth first, reading plain fields at once and queueing those that refer
 * to objects. LinkReferences then reads the queue, when the whole tree exists and a path can lead
 * to an object built later. BuildDetached runs both passes outside any scene, and Instantiate
 * hands the result to a parent or the scene's roots. A field that cannot be read is logged and the
 * result is null.
 */
#include "engine/templates/instantiate.h"

#include "engine/assets/asset_catalog.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Resolves paths against the root of the template (or nested template) a field belongs to.
class ScopeLinker final : public TemplateLinker {
public:
    ScopeLinker(SceneObject* root, AssetCatalog* catalog) : root_(root), catalog_(catalog) {}

    // With a null root, as for the assets-only linker in Build, no path is resolved. An empty path
    // gives the root itself, since Find then returns its start.
    SceneObject* ObjectAt(std::string_view path) override {
        if (!root_) {
            return nullptr;
        }
        Transform* found = root_->GetTransform().Find(path);
        return found ? &found->Object() : nullptr;
    }
    AssetCatalog* Catalog() override { return catalog_; }

private:
    SceneObject* root_;
    AssetCatalog* catalog_;
};

// pending_ keeps raw pointers into the built tree and the template, so both must live until
// LinkReferences has run.
class Builder {
public:
    explicit Builder(AssetCatalog* catalog) : catalog_(catalog) {}

    std::unique_ptr<SceneObject> Build(const TemplateNode& node, const Template& source, SceneObject* scope) {
        if (node.nested) {
            // A null scope makes the nested root the base for paths inside it, and errors name the
            // nested template's file. Place then lays the outer node's name, active state and any
            // placement it gives over the nested ones.
            std::unique_ptr<SceneObject> object = Build(node.nested->root, *node.nested, nullptr);
            if (object) {
                Place(node, *object);
            }
            return object;
        }
        std::unique_ptr<SceneObject> object =
            node.makeTransform ? SceneObject::CreateDetached(node.name, node.makeTransform())
                               : SceneObject::CreateDetached(node.name);
        SceneObject* const root = scope ? scope : object.get();
        Place(node, *object);
        for (const TemplateComponent& entry : node.components) {
            std::unique_ptr<Component> component = entry.type->create();
            ScopeLinker assetsOnly(nullptr, catalog_);
            for (const auto& [key, value] : entry.fields.items()) {
                const FieldInfo* field = entry.type->FindField(key);
                if (field->refersToObjects) {
                    // The component keeps its address when its unique_ptr is moved below, and
                    // `value` refers to the template's own JSON, so these pointers still hold in
                    // the second pass.
                    pending_.push_back(
                        {component.get(), field, &value, root, &source, entry.where + "/" + key});
                    continue;
                }
                std::vector<std::string> unused;
                if (std::string problem = field->read(component.get(), value, &assetsOnly, unused);
                    !problem.empty()) {
                    return Fail(source, entry.where + "/" + key, problem);
                }
            }
            if (!entry.enabled) {
                component->SetEnabled(false);
            }
            object->AttachComponent(std::move(component));
        }
        for (const TemplateNode& child : node.children) {
            std::unique_ptr<SceneObject> built = Build(child, source, root);
            if (!built) {
                return nullptr;
            }
            // Local values stay as the template gives them. The tree is in no scene yet, so Attach
            // starts no lifecycle.
            object->GetTransform().Attach(std::move(built));
        }
        return object;
    }

    bool LinkReferences() {
        for (const Pending& link : pending_) {
            // Built anew for each field from its own scope root, so the same path may mean
            // different objects in an outer and a nested template.
            ScopeLinker linker(link.root, catalog_);
            std::vector<std::string> unused;
            if (std::string problem = link.field->read(link.component, *link.value, &linker, unused);
                !problem.empty()) {
                Fail(*link.source, link.where, problem);
                return false;
            }
        }
        return true;
    }

private:
    struct Pending {
        Component* component;
        const FieldInfo* field;
        const nlohmann::json* value;
        SceneObject* root;
        const Template* source;
        std::string where;
    };

    static void Place(const TemplateNode& node, SceneObject& object) {
        object.SetName(node.name);
        object.SetActive(node.active);
        Transform& transform = object.GetTransform();
        if (node.localPosition) {
            transform.SetLocalPosition(*node.localPosition);
        }
        if (node.localRotation) {
            transform.SetLocalRotation(*node.localRotation);
        }
        if (node.localScale) {
            transform.SetLocalScale(*node.localScale);
        }
    }

    std::unique_ptr<SceneObject> Fail(const Template& source, const std::string& where,
                                      const std::string& problem) {
        LogError(source.file.string() + ": " + where + ": " + problem);
        return nullptr;
    }

    AssetCatalog* catalog_;
    std::vector<Pending> pending_;
};

}  // namespace

std::unique_ptr<SceneObject> BuildDetached(const Template& source, AssetCatalog* catalog) {
    Builder builder(catalog ? catalog : AssetCatalog::Current());
    std::unique_ptr<SceneObject> built = builder.Build(source.root, source, nullptr);
    if (!built || !builder.LinkReferences()) {
        return nullptr;  // the detached tree goes without any handler having run
    }
    return built;
}

SceneObject* Instantiate(const Template& source, Scene& scene, Transform* parent, bool keepLocalPlacement,
                         AssetCatalog* catalog) {
    std::unique_ptr<SceneObject> built = BuildDetached(source, catalog);
    if (!built) {
        return nullptr;
    }
    if (parent) {
        // Unless local placement is kept, the root's position and rotation count as world values.
        // For a scene root the two are the same, so the flag plays no part below.
        return &parent->Attach(std::move(built), !keepLocalPlacement);
    }
    return &scene.AddRoot(std::move(built));
}

SceneObject* Instantiate(const Template& source, Transform* parent, bool keepLocalPlacement) {
    // The active scene is used only when no parent is given; a parent outside any scene ends in
    // the error below.
    Scene* scene = parent ? parent->Object().GetScene() : Scene::Active();
    if (!scene) {
        LogError(source.file.string() + ": cannot be instantiated without a scene");
        return nullptr;
    }
    return Instantiate(source, *scene, parent, keepLocalPlacement, nullptr);
}

}  // namespace engine
