#pragma once
// Sorts a level's sprites by their height: a lower sprite is drawn in front.
// Runs once before the first frame; a level that moves the sprites later
// calls SetOrderLayer again.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"

class SetOrderLayerSpriteWithPos : public engine::Component {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> listSpriteRender;
    int valueInscrease = 0;  // the order of a sprite at height 0
    // Every sprite takes this object's height instead of its own.
    bool SetOrderLayerWithPosThis = false;

    // Order = round(valueInscrease - y * 100), halves to the even neighbour;
    // sprites that are gone are skipped.
    void SetOrderLayer();
    // The base order for the next SetOrderLayer.
    void SetValueInscrease(int value) { valueInscrease = value; }

    void OnFirstFrame() override { SetOrderLayer(); }
};
