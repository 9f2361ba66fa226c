/*
 * Builds the objects a reward effect draws from pools. Register stores one builder per template
 * path, and each builder creates a fresh object in the world it is given and returns a plain
 * pointer to it. PoolEntries ties the same paths to pool names and starting counts. Both take the
 * paths from the header's constants, so a pool entry always names a registered template.
 */
#include "data/AddItemEffectTemplates.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace AddItemEffectTemplates {
namespace {

// The image gets no sprite here. "Amount" is the only child made, so code that looks it up by
// position finds it at index 0.
engine::GameObject* BuildPanel(engine::World& world) {
    engine::RectTransform* rt = engine::RectTransform::Create(world, "ItemRewardUIShow");
    rt->SetSizeDelta({220, 220});
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    engine::RectTransform* label = engine::RectTransform::Create(world, "Amount", *rt);
    label->SetSizeDelta({220, 60});
    // With centred anchors and pivots, half the panel (110) plus half the label (30) gives 140, so
    // the label's top edge meets the panel's bottom edge.
    label->SetAnchoredPosition({0, -140});
    auto* text = label->gameObject().AddComponent<engine::Text>();
    text->SetAlignment(engine::TextAlignment::MiddleCenter);
    text->SetFontSize(48);
    text->SetRaycastTarget(false);
    return &rt->gameObject();
}

engine::GameObject* BuildIcon(engine::World& world, const char* name, const char* sprite) {
    engine::RectTransform* rt = engine::RectTransform::Create(world, name);
    rt->SetSizeDelta({64, 64});
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);  // flying icons never catch taps
    return &rt->gameObject();
}

engine::GameObject* BuildWorldCoin(engine::World& world) {
    engine::GameObject* go = world.CreateObject("CoinIngame");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite("Sprites/Items/Coin");
    renderer->SetSize({0.4f, 0.4f});
    return go;
}

}  // namespace

void Register(engine::Templates& templates) {
    templates.Register(std::string(kRewardPanel), BuildPanel);
    // The lambda binds the name and sprite, because a builder is called with the world alone.
    templates.Register(std::string(kCoinIcon),
                       [](engine::World& w) { return BuildIcon(w, "CoinPrefab", "Sprites/Items/Coin"); });
    templates.Register(std::string(kDiamondIcon),
                       [](engine::World& w) { return BuildIcon(w, "DiamondPrefabs", "Sprites/Items/Diamond"); });
    templates.Register(std::string(kWorldCoin), BuildWorldCoin);
}

std::vector<PoolingInfo> PoolEntries() {
    return {
        {"reward panel", NamePrefabPool::ItemRewardUIShow, std::string(kRewardPanel), 1},
        {"coin icons", NamePrefabPool::CoinPrefab, std::string(kCoinIcon), 10},
        {"diamond icons", NamePrefabPool::DiamondPrefabs, std::string(kDiamondIcon), 10},
        {"world coins", NamePrefabPool::CoinIngame, std::string(kWorldCoin), 10},
    };
}

}  // namespace AddItemEffectTemplates
