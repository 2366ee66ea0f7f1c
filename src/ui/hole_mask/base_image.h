#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"

// An interface graphic with a sprite, an override sprite that replaces it for drawing, and the sizes a
// layout would ask of it. It draws the default quad and accepts every point; shapes derive from it.
class BaseImage : public engine::Graphic {
public:
    std::shared_ptr<engine::Sprite> m_Sprite;
    std::shared_ptr<engine::Sprite> m_OverrideSprite;

    const std::shared_ptr<engine::Sprite>& sprite() const { return m_Sprite; }
    // A different sprite rebuilds the graphic.
    void SetSprite(const std::shared_ptr<engine::Sprite>& value);
    // The override when set, else the sprite.
    const std::shared_ptr<engine::Sprite>& overrideSprite() const {
        return m_OverrideSprite ? m_OverrideSprite : m_Sprite;
    }
    void SetOverrideSprite(const std::shared_ptr<engine::Sprite>& value);
    // What the graphic draws with; null stands for the plain white texture.
    const engine::Sprite* mainTexture() const { return overrideSprite().get(); }

    // Sprites and canvases of this engine both work at 100 pixels per unit.
    float pixelsPerUnit() const { return kSpritePixelsPerUnit / kReferencePixelsPerUnit; }

    float minWidth() const { return 0; }
    float minHeight() const { return 0; }
    // The drawn sprite's size in units; 0 without a sprite.
    float preferredWidth() const;
    float preferredHeight() const;
    float flexibleWidth() const { return -1; }
    float flexibleHeight() const { return -1; }
    int layoutPriority() const { return 0; }

private:
    static constexpr float kSpritePixelsPerUnit = 100;
    static constexpr float kReferencePixelsPerUnit = 100;
};
