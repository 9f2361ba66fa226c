/*
 * Passes a sorting layer to the base class first and then to the pickup's own sprite, if one is
 * set.
 */
#include "battle/SpritePickup.h"

void SpritePickup::SetOrderLayer(const std::string& layerName) {
    ItemIngameControllerBase::SetOrderLayer(layerName);
    if (spriteRender) spriteRender->SetSortingLayerName(layerName);
}

void SpritePickup::SetupItemPickup() {
    ActiveDisplayValueText(false);
    hasCollect = false;
    valueCollect = 1;
    SetOrderLayer(kLayerInLevel);
}
