// ZuUICharacterIconLayout: how the purchase and unlock screens draw a skin large: a pole as a
// strip repeating at its own height, any other skin stretched at the icon's default height.
#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/ZuUICharacterPanel.h"

class ZuUICharacterIconLayout {
  public:
    // The strip's extra width over its anchors.
    static constexpr float PoleWidthOffset = 40.0f;

    static void Apply(engine::Image* icon, engine::RectTransform* rect,
                      const engine::Texture* sprite, float defaultHeight) {
        if (icon) {
            if (sprite)
                icon->texture = sprite->path;
            else
                icon->ClearPicture();
        }
        const bool pole = ZuUICharacterPanel::Instance &&
                          ZuUICharacterPanel::Instance->GetOpenedCharacterTextureType() ==
                              ZuCharacterTextureType::Pole;
        if (icon)
            icon->drawMode = pole ? engine::ImageDrawMode::Tiled : engine::ImageDrawMode::Simple;
        if (rect) {
            rect->sizeDelta = pole ? glm::vec2(PoleWidthOffset,
                                               sprite ? static_cast<float>(sprite->height) : 0.0f)
                                   : glm::vec2(0.0f, defaultHeight);
        }
    }
};
