/*
 * Registers the image base type, the circle shape and the mask panel with the global component
 * registry, with named fields for the two image types.
 */
#include "src/ui/hole_mask/register_hole_mask_components.h"

#include "engine/templates/component_registry.h"
#include "src/ui/hole_mask/base_image.h"
#include "src/ui/hole_mask/circle_image.h"
#include "src/ui/hole_mask/hole_mask_panel.h"

void RegisterHoleMaskComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<BaseImage>("BaseImage")
        .Field("color", &BaseImage::color)
        .Field("raycastTarget", &BaseImage::raycastTarget)
        .Field("m_Sprite", &BaseImage::m_Sprite)
        .Field("m_OverrideSprite", &BaseImage::m_OverrideSprite);
    // Names the four BaseImage fields again beside four of its own. The string "segements" is
    // spelled as the member is, and templates have to use that spelling.
    registry.Register<CircleImage>("CircleImage")
        .Field("color", &CircleImage::color)
        .Field("raycastTarget", &CircleImage::raycastTarget)
        .Field("m_Sprite", &CircleImage::m_Sprite)
        .Field("m_OverrideSprite", &CircleImage::m_OverrideSprite)
        .Field("fillPercent", &CircleImage::fillPercent)
        .Field("fill", &CircleImage::fill)
        .Field("thickness", &CircleImage::thickness)
        .Field("segements", &CircleImage::segements);
    // Registered without fields: the panel finds its ring and measures it in Awake.
    registry.Register<HoleMaskPanel>("HoleMaskPanel");
}
