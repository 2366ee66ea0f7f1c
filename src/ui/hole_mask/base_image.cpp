/*
 * Swaps the sprites, marking the graphic for a rebuild when SetClass reports a change, and derives
 * preferred sizes from the sprite being drawn.
 */
#include "src/ui/hole_mask/base_image.h"

#include "src/util/set_property_utility_ext.h"

void BaseImage::SetSprite(const std::shared_ptr<engine::Sprite>& value) {
    if (SetPropertyUtilityExt::SetClass(m_Sprite, value)) {
        SetVerticesDirty();
    }
}

void BaseImage::SetOverrideSprite(const std::shared_ptr<engine::Sprite>& value) {
    if (SetPropertyUtilityExt::SetClass(m_OverrideSprite, value)) {
        SetVerticesDirty();
    }
}

// pixelsPerUnit() is 100 / 100 = 1, so a sprite 200 pixels wide asks for 200 units.
float BaseImage::preferredWidth() const {
    const engine::Sprite* drawn = overrideSprite().get();
    return drawn ? static_cast<float>(drawn->Width()) / pixelsPerUnit() : 0;
}

float BaseImage::preferredHeight() const {
    const engine::Sprite* drawn = overrideSprite().get();
    return drawn ? static_cast<float>(drawn->Height()) / pixelsPerUnit() : 0;
}
