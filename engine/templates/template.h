#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/templates/component_registry.h"

namespace engine {

class AssetCatalog;
class Template;

struct TemplateComponent {
    const ComponentType* type = nullptr;
    nlohmann::json fields;  // the entry without "type" and "enabled"
    bool enabled = true;
    std::string where;  // JSON pointer of the entry in its file
};

// One object of a template, or a nested template with the overrides given for it.
struct TemplateNode {
    std::string name;
    bool active = true;
    std::optional<Vector3> localPosition;
    std::optional<Quaternion> localRotation;
    std::optional<Vector3> localScale;
    // Set for a UI rectangle: makes its transform with the node's rectangle settings.
    std::function<std::unique_ptr<Transform>()> makeTransform;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    std::shared_ptr<const Template> nested;
    std::string where;
};

// A tree of objects with their components and field values, checked when it is loaded: every component
// type is registered, every field exists and has the right shape, every reference names an object of
// the tree and every nested template loads, and a copy builds at most kMaxObjects objects. The format is
// described in docs/CONTENT.md.
class Template {
public:
    static constexpr std::string_view kFolder = "templates";
    static constexpr std::string_view kExtension = ".json";

    // Far more than any level builds (each some 540), and few enough that a copy stays within memory
    // however a template multiplies nested ones.
    static constexpr std::size_t kMaxObjects = 20000;

    std::string name;  // its key
    std::filesystem::path file;
    TemplateNode root;
    std::size_t objects = 0;  // the objects a copy builds, those of nested templates included

    // Nested templates and assets come from `catalog` (may be null when there are none).
    static std::shared_ptr<Template> Parse(std::string_view text, std::string key, std::filesystem::path file,
                                           AssetCatalog* catalog, const ComponentRegistry& registry,
                                           std::string& error);
    static std::shared_ptr<Template> LoadAsset(AssetCatalog& catalog, const std::filesystem::path& file,
                                               std::string_view key, std::string& error);
};

}  // namespace engine
