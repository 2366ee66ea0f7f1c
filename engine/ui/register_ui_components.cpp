/*
 * Connects the interface components to the template system. RegisterUiComponents hands
 * MakeRectangle to the global registry and registers each component under its template name, with
 * the fields that templates can name. MakeRectangle goes through a node's settings, matches each
 * key to a RectTransform setter and calls it with the parsed value. The first bad key or value
 * ends it with null and a message in `error`.
 */
#include "engine/ui/register_ui_components.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system_host.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// The settings of a template node's "rectTransform": anchorMin, anchorMax, pivot, anchoredPosition and
// sizeDelta, each [x, y] and each optional.
std::unique_ptr<Transform> MakeRectangle(const nlohmann::json& settings, std::string& error) {
    if (!settings.is_object()) {
        error = "expected an object";
        return nullptr;
    }
    using Setter = void (RectTransform::*)(Vector2);
    // A new setting needs a row here and a mention in the unknown key message below.
    static const std::pair<const char*, Setter> kSetters[] = {
        {"anchorMin", &RectTransform::SetAnchorMin},
        {"anchorMax", &RectTransform::SetAnchorMax},
        {"pivot", &RectTransform::SetPivot},
        {"sizeDelta", &RectTransform::SetSizeDelta},
        {"anchoredPosition", &RectTransform::SetAnchoredPosition}};
    // Owned here until returned, so an early return destroys the partly set rectangle.
    auto rectangle = std::make_unique<RectTransform>();
    // Settings are applied in the order items() gives them, not the table's. The result doesn't
    // depend on it, because the anchor, pivot and size setters keep the anchored position.
    for (const auto& [key, value] : settings.items()) {
        const std::string& name = key;  // not every compiler can capture a structured binding yet
        // Names must match exactly, including case: "Pivot" is refused as unknown.
        const auto* setter = std::find_if(std::begin(kSetters), std::end(kSetters),
                                          [&name](const auto& entry) { return name == entry.first; });
        if (setter == std::end(kSetters)) {
            error =
                key + ": unknown key (expected anchorMin, anchorMax, pivot, anchoredPosition or sizeDelta)";
            return nullptr;
        }
        Vector2 parsed;
        std::vector<std::string> unused;
        // An empty string from Read means success; otherwise its message is passed on with the key
        // in front.
        if (std::string problem = FieldCodec<Vector2>::Read(value, parsed, nullptr, unused);
            !problem.empty()) {
            error = key + ": " + problem;
            return nullptr;
        }
        ((*rectangle).*(setter->second))(parsed);
    }
    // The rectangle has no parent yet, so it has been laid out against an empty one;
    // OnTransformChanged deals with the layout when it gets a parent.
    return rectangle;
}

}  // namespace

// The strings are the names templates use, so renaming one breaks templates that contain it, while
// a C++ member can be renamed freely.
void RegisterUiComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    registry.SetRectangleMaker(MakeRectangle);
    registry.Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder);
    registry.Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    // The `fillAmount` entry points at the private member, which the friend declaration in Image
    // allows. It bypasses the clamp in SetFillAmount, so Awake applies that afterwards. The
    // inherited `color` and `raycastTarget` are listed here and again for Text.
    registry.Register<Image>("Image")
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in a template
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise);
    registry.Register<Text>("Text")
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
    registry.Register<Button>("Button").Field("interactable", &Button::interactable);
    // The template name "EventSystem" creates the host component, not the EventSystem class
    // itself, and it has no fields to set.
    registry.Register<EventSystemHost>("EventSystem");
}

}  // namespace engine
