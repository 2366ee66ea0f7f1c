#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/templates/field_codec.h"

namespace engine {

// One named field of a component type, as templates, named-field tweens and state dumps see it.
struct FieldInfo {
    std::string name;
    // Reads a template value into the component; with a null linker only checks it. Returns an error
    // message, empty on success. Reference paths met while checking are appended to `references`.
    std::function<std::string(Component*, const nlohmann::json&, TemplateLinker*, std::vector<std::string>&)>
        read;
    std::function<nlohmann::json(const Component&)> write;
    bool refersToObjects = false;  // read after the whole tree is built
};

// A component type known by name: how to make one and its fields.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::type_index cppType = typeid(void);
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

template <class C>
class ComponentTypeBuilder;

// Type name -> factory and field table. Registration is explicit (each library has a function that
// registers its types) and done before content loads.
class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    // Registers `C` under `name` (again: replaces the fields). Add fields on the returned builder.
    template <class C>
    requires std::is_base_of_v<Component, C> && std::is_default_constructible_v<C> ComponentTypeBuilder<C>
    Register(std::string name);

    const ComponentType* Find(std::string_view name) const;

    // Makes the transform of a template node marked as a UI rectangle from its settings, or returns
    // null with an error message. Set by the library that provides UI rectangles.
    using RectangleMaker = std::function<std::unique_ptr<Transform>(const nlohmann::json&, std::string&)>;
    void SetRectangleMaker(RectangleMaker maker) { rectangleMaker_ = std::move(maker); }
    const RectangleMaker& GetRectangleMaker() const { return rectangleMaker_; }

    // The registered type of a component's own class, or null.
    const ComponentType* TypeOf(const Component& component) const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
    std::unordered_map<std::type_index, const ComponentType*> byClass_;
    RectangleMaker rectangleMaker_;
};

template <class C>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A data member of `C` or of one of its bases.
    template <class Owner, TemplateField F>
    requires std::is_base_of_v<Owner, C> ComponentTypeBuilder& Field(std::string name, F Owner::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.read = [member](Component* component, const nlohmann::json& value, TemplateLinker* linker,
                             std::vector<std::string>& references) -> std::string {
            if (!component) {
                F scratch{};
                return FieldCodec<F>::Read(value, scratch, linker, references);
            }
            return FieldCodec<F>::Read(value, static_cast<C&>(*component).*member, linker, references);
        };
        info.write = [member](const Component& component) -> nlohmann::json {
            return FieldCodec<F>::Write(static_cast<const C&>(component).*member);
        };
        info.refersToObjects = IsObjectReference<F>::value;
        type_.fields.push_back(std::move(info));
        return *this;
    }

private:
    template <class F>
    struct IsObjectReference : std::false_type {};
    template <class T>
    struct IsObjectReference<Ref<T>> : std::true_type {};
    template <class T>
    struct IsObjectReference<std::vector<Ref<T>>> : std::true_type {};

    ComponentType& type_;
};

template <class C>
requires std::is_base_of_v<Component, C> && std::is_default_constructible_v<C> ComponentTypeBuilder<C>
ComponentRegistry::Register(std::string name) {
    auto& slot = types_[name];
    if (slot) {
        // The name may move to another class: the old class must not keep pointing at the old entry.
        if (const auto old = byClass_.find(slot->cppType);
            old != byClass_.end() && old->second == slot.get()) {
            byClass_.erase(old);
        }
    }
    slot = std::make_unique<ComponentType>();
    slot->name = std::move(name);
    slot->create = [] { return std::make_unique<C>(); };
    slot->cppType = typeid(C);
    byClass_[typeid(C)] = slot.get();
    return ComponentTypeBuilder<C>(*slot);
}

}  // namespace engine
