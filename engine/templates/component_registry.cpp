/*
 * Answers lookups of component types by name or C++ class, and of their fields by name; a miss
 * gives null.
 */
#include "engine/templates/component_registry.h"

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto found = types_.find(name);
    return found == types_.end() ? nullptr : found->second.get();
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    // typeid on a polymorphic reference yields the object's actual class, so a derived component
    // does not match its base's entry.
    const auto found = byClass_.find(typeid(component));
    return found == byClass_.end() ? nullptr : found->second;
}

}  // namespace engine
