#pragma once
// A pickup drawn by one sprite of its own (the coins and the item pickups):
// the sprite follows the pickup's sorting layer.
#include <string>

#include "battle/ItemIngameControllerBase.h"
#include "engine/render/SpriteRenderer.h"

class SpritePickup : public ItemIngameControllerBase {
public:
    engine::Ref<engine::SpriteRenderer> spriteRender;
    void SetOrderLayer(const std::string& layerName) override;

protected:
    // The set-up of the item pickups: value text hidden, not collected,
    // worth 1, drawn among the characters.
    void SetupItemPickup();
};
