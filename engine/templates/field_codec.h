/*
 * Converts template JSON into C++ field values and back, with the codec picked at compile time
 * from the field's type. A read checks the JSON's shape, then fills the field or returns a
 * message. Lists hand their items, together with the linker and the reference list, to the item
 * type's codec. Object references and assets are the values that need the linker: without one, a
 * reference only records its path and an asset stops after the shape check. The concept at the end
 * states what a type must offer to be used as a field.
 */
#pragma once

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_name.h"
#include "engine/templates/enum_names.h"

namespace engine {

// What a field reader may reach while a template is instantiated: objects of the template being built
// (by path from its root) and the asset catalog. Without a linker, readers only check the shape.
class TemplateLinker {
public:
    virtual ~TemplateLinker() = default;
    // Null means that nothing lies at the path; the reference codec turns that into an error
    // message.
    virtual SceneObject* ObjectAt(std::string_view path) = 0;
    // May be null, in which case a field that names an asset fails to load.
    virtual AssetCatalog* Catalog() = 0;
};

// How a field type is read from and written to a template. `Read` returns an error message, empty on
// success; with a null linker it only validates (and records reference paths in `references`).
template <class T>
struct FieldCodec;

namespace detail {

inline std::string Expected(const char* what, const nlohmann::json& value) {
    return std::string("expected ") + what + ", found " + value.dump();
}

// N is deduced from the caller's array, which thereby sets the required length: with `float
// xyz[3]` the value [1, 2] is refused. A bad item further on leaves the earlier floats already
// written, so callers copy the array into their field only when the returned message is empty.
template <std::size_t N>
std::string ReadFloats(const nlohmann::json& value, float (&out)[N], const char* what) {
    if (!value.is_array() || value.size() != N) {
        return Expected(what, value);
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!value[i].is_number()) {
            return Expected(what, value);
        }
        out[i] = value[i].get<float>();
    }
    return {};
}

// The key an asset was loaded by, whether the type keeps it as a field or behind an accessor.
template <class T>
std::string AssetKey(const T& asset) {
    // Tests at compile time whether `asset.Name()` is valid; the branch not taken is discarded, so
    // a type needs just one of the two forms.
    if constexpr (requires { asset.Name(); }) {
        return std::string(asset.Name());
    } else {
        return asset.name;
    }
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static std::string Read(const nlohmann::json& v, bool& out, TemplateLinker*, std::vector<std::string>&) {
        // No conversion from numbers: 0 and 1 are refused.
        if (!v.is_boolean()) {
            return detail::Expected("true or false", v);
        }
        out = v.get<bool>();
        return {};
    }
    static nlohmann::json Write(const bool& value) { return value; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static std::string Read(const nlohmann::json& v, T& out, TemplateLinker*, std::vector<std::string>&) {
        // Holds for signed and unsigned JSON integers, but not for 3.0, which the parser stores as
        // a float.
        if (!v.is_number_integer()) {
            return detail::Expected("a whole number", v);
        }
        const auto wide = v.get<long long>();
        // The value is read wide and checked before narrowing, because the cast would silently
        // wrap. The upper bound is compared as unsigned and only for positive values: -5 for an
        // 8-bit signed field passes the lower bound of -128, but cast to unsigned it would be huge
        // and wrongly exceed 127. For an 8-bit unsigned field, 300 fails against 255 and -1 fails
        // against 0.
        if (wide < static_cast<long long>(std::numeric_limits<T>::min()) ||
            (wide > 0 && static_cast<unsigned long long>(wide) > std::numeric_limits<T>::max())) {
            return "number out of range: " + v.dump();
        }
        out = static_cast<T>(wide);
        return {};
    }
    static nlohmann::json Write(const T& value) { return value; }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static std::string Read(const nlohmann::json& v, T& out, TemplateLinker*, std::vector<std::string>&) {
        // Whole numbers count too, so a float field may be given as 2 as well as 2.0.
        if (!v.is_number()) {
            return detail::Expected("a number", v);
        }
        out = v.get<T>();
        return {};
    }
    static nlohmann::json Write(const T& value) { return value; }
};

template <>
struct FieldCodec<std::string> {
    static std::string Read(const nlohmann::json& v, std::string& out, TemplateLinker*,
                            std::vector<std::string>&) {
        if (!v.is_string()) {
            return detail::Expected("a text", v);
        }
        out = v.get<std::string>();
        return {};
    }
    static nlohmann::json Write(const std::string& value) { return value; }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static std::string Read(const nlohmann::json& v, E& out, TemplateLinker*, std::vector<std::string>&) {
        // Values are accepted by name only. A number and an unknown name both fall through to the
        // message below, which lists the valid names.
        if (v.is_string()) {
            if (const auto parsed = EnumFromName<E>(v.get<std::string>())) {
                out = *parsed;
                return {};
            }
        }
        // The joined text is a temporary that lives until the end of this statement, by which time
        // Expected has copied it into its result.
        return detail::Expected(("one of " + EnumNameList<E>()).c_str(), v);
    }
    // A value without an entry in EnumNames is written as "?".
    static nlohmann::json Write(const E& value) { return std::string(EnumName(value)); }
};

template <>
struct FieldCodec<Vector2> {
    static std::string Read(const nlohmann::json& v, Vector2& out, TemplateLinker*,
                            std::vector<std::string>&) {
        float xy[2];
        std::string error = detail::ReadFloats(v, xy, "[x, y]");
        if (error.empty()) {
            out = {xy[0], xy[1]};
        }
        return error;
    }
    // The JSON library makes an object of a braced list only if every element is a pair starting
    // with a string; plain floats therefore become an array.
    static nlohmann::json Write(const Vector2& value) { return {value.x, value.y}; }
};

template <>
struct FieldCodec<Vector3> {
    static std::string Read(const nlohmann::json& v, Vector3& out, TemplateLinker*,
                            std::vector<std::string>&) {
        float xyz[3];
        std::string error = detail::ReadFloats(v, xyz, "[x, y, z]");
        if (error.empty()) {
            out = {xyz[0], xyz[1], xyz[2]};
        }
        return error;
    }
    static nlohmann::json Write(const Vector3& value) { return {value.x, value.y, value.z}; }
};

// Rectangles are [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static std::string Read(const nlohmann::json& v, Rect& out, TemplateLinker*, std::vector<std::string>&) {
        float xywh[4];
        std::string error = detail::ReadFloats(v, xywh, "[x, y, width, height]");
        if (error.empty()) {
            out = {xywh[0], xywh[1], xywh[2], xywh[3]};
        }
        return error;
    }
    static nlohmann::json Write(const Rect& value) { return {value.x, value.y, value.width, value.height}; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static std::string Read(const nlohmann::json& v, Quaternion& out, TemplateLinker*,
                            std::vector<std::string>&) {
        float xyz[3];
        std::string error = detail::ReadFloats(v, xyz, "Euler angles [x, y, z]");
        // The rotation is converted only from a complete triple; on an error the field keeps its
        // old value.
        if (error.empty()) {
            out = Quaternion::Euler(xyz[0], xyz[1], xyz[2]);
        }
        return error;
    }
    static nlohmann::json Write(const Quaternion& value) {
        // Several angle triples can describe one rotation, so the numbers written may differ from
        // those once read.
        const Vector3 euler = value.EulerAngles();
        return {euler.x, euler.y, euler.z};
    }
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
    static std::string Read(const nlohmann::json& v, Color& out, TemplateLinker*, std::vector<std::string>&) {
        // A text that FromHex does not accept leaves this branch without returning and gets the
        // general message at the end.
        if (v.is_string()) {
            if (const auto parsed = Color::FromHex(v.get<std::string>())) {
                out = *parsed;
                return {};
            }
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // Alpha starts at 1, so a list of three gives an opaque colour: [1, 0, 0] becomes {1,
            // 0, 0, 1}.
            float rgba[4] = {0, 0, 0, 1};
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) {
                    return detail::Expected("a colour", v);
                }
                rgba[i] = v[i].get<float>();
            }
            out = {rgba[0], rgba[1], rgba[2], rgba[3]};
            return {};
        }
        return detail::Expected("a colour \"#RRGGBB(AA)\" or [r, g, b, a]", v);
    }
    // The text form is used whichever form the colour was read from.
    static nlohmann::json Write(const Color& value) { return "#" + value.ToHex(); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Read(const nlohmann::json& v, std::vector<T>& out, TemplateLinker* linker,
                            std::vector<std::string>& references) {
        if (!v.is_array()) {
            return detail::Expected("a list", v);
        }
        // Items are read into a separate list, so a bad one leaves the field's previous contents
        // whole. An empty JSON list is valid and empties the field.
        std::vector<T> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (std::string error = FieldCodec<T>::Read(v[i], items[i], linker, references); !error.empty()) {
                // Nested lists stack their prefixes: a bad first entry in the third inner list
                // reports "item 2: item 0: ...".
                return "item " + std::to_string(i) + ": " + error;
            }
        }
        out = std::move(items);
        return {};
    }
    static nlohmann::json Write(const std::vector<T>& values) {
        nlohmann::json list = nlohmann::json::array();
        for (const T& value : values) {
            list.push_back(FieldCodec<T>::Write(value));
        }
        return list;
    }
};

// A reference to an object of the same template: {"ref": "Path/From/Root"} ("" is the root), or null.
// For a component type the referenced object must carry that component.
template <class T>
requires(std::is_base_of_v<Component, T> || std::is_same_v<T, SceneObject>) struct FieldCodec<Ref<T>> {
    static std::string Read(const nlohmann::json& v, Ref<T>& out, TemplateLinker* linker,
                            std::vector<std::string>& references) {
        // Null is a valid value: it clears the reference and records no path.
        if (v.is_null()) {
            out = nullptr;
            return {};
        }
        // The order of the tests matters: indexing a const JSON object by a key it lacks is
        // undefined, so `contains` must come before `v["ref"]`. The size test refuses additional
        // keys.
        if (!v.is_object() || v.size() != 1 || !v.contains("ref") || !v["ref"].is_string()) {
            return detail::Expected("{\"ref\": \"path\"} or null", v);
        }
        const std::string path = v["ref"].get<std::string>();
        // While checking there is no tree to search, so the path goes to the caller and the
        // reference stays as it was.
        if (!linker) {
            references.push_back(path);
            return {};
        }
        SceneObject* object = linker->ObjectAt(path);
        if (!object) {
            return "reference \"" + path + "\" does not resolve";
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else {
            // The object may exist and still be the wrong target; the message then names the
            // component type that was wanted.
            T* component = object->GetComponent<T>();
            if (!component) {
                return "reference \"" + path + "\" has no " + TypeLabel<T>();
            }
            out = component;
        }
        return {};
    }
    static nlohmann::json Write(const Ref<T>& value) {
        if (!value) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            // The inner pair starts with a string, so the braces produce an object with the key
            // "ref", not a nested array.
            return {{"ref", value->Path()}};
        } else {
            // A component is written as the path of its object alone; reading finds it again
            // through the field's type.
            return {{"ref", value->Object().Path()}};
        }
    }
};

// An asset of the catalog: {"asset": "key"}, or null.
template <Asset T>
struct FieldCodec<std::shared_ptr<T>> {
    static std::string Read(const nlohmann::json& v, std::shared_ptr<T>& out, TemplateLinker* linker,
                            std::vector<std::string>&) {
        if (v.is_null()) {
            out = nullptr;
            return {};
        }
        if (!v.is_object() || v.size() != 1 || !v.contains("asset") || !v["asset"].is_string()) {
            return detail::Expected("{\"asset\": \"key\"} or null", v);
        }
        // Only the shape has been checked here, so a key that matches no asset shows up when the
        // template is instantiated.
        if (!linker) {
            return {};
        }
        const std::string key = v["asset"].get<std::string>();
        AssetCatalog* catalog = linker->Catalog();
        // A missing catalog and a failed load end in the same message. The field is assigned
        // before the test, so after a failure it holds null and not its earlier asset.
        out = catalog ? catalog->Load<T>(key) : nullptr;
        if (!out) {
            return "asset \"" + key + "\" (" + std::string(T::kFolder) + ") not found";
        }
        return {};
    }
    static nlohmann::json Write(const std::shared_ptr<T>& value) {
        // Both branches must have the same type, hence the explicit JSON null.
        return value ? nlohmann::json{{"asset", detail::AssetKey(*value)}} : nlohmann::json(nullptr);
    }
};

// Checked where a field is registered, so a type without a codec is refused there. Only the
// declarations are examined: an enumeration without EnumNames satisfies the concept and fails to
// compile once the codec's bodies are instantiated.
template <class T>
concept TemplateField = requires(const nlohmann::json& v, T& out, TemplateLinker* linker,
                                 std::vector<std::string>& references) {
    { FieldCodec<T>::Read(v, out, linker, references) } -> std::same_as<std::string>;
    { FieldCodec<T>::Write(out) } -> std::convertible_to<nlohmann::json>;
};

}  // namespace engine
