/*
 * Builds the sideways list of hero cards and registers the builder under its path. The tree goes
 * from the root to a masked scroll view to a content strip, which holds the cards and the hint.
 * The references that HeroCardList works with are filled in along the way, inside one staging
 * block.
 */
#include "meta/HeroCardListTemplate.h"

#include <string>

#include "data/GameConfiguration.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/HeroCardList.h"
#include "meta/UpgradeCharacter.h"
#include "meta/UpgradeCharacterTemplate.h"

using engine::RectTransform;
using engine::Vec2;

namespace HeroCardListTemplate {

engine::GameObject* Build(engine::World& w) {
    // Paired with EndStaging below, which comes after the last reference is set; an early return
    // in between would leave staging open.
    w.BeginStaging();
    RectTransform* root = RectTransform::Create(w, "HeroCardList");
    root->SetSizeDelta(kSize);
    auto* list = root->gameObject().AddComponent<HeroCardList>();

    // The view takes the drags that start between the cards too.
    RectTransform* view = RectTransform::Create(w, "ScrollView", &root->transform());
    view->Stretch();
    view->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.25f});
    view->gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);

    const int count = static_cast<int>(GameConfiguration::listIDCharacter.size());
    const Vec2 card = UpgradeCharacterTemplate::kSize;
    RectTransform* content = RectTransform::Create(w, "Content", &view->transform());
    // Anchor and pivot both sit on the left edge, so position 0 lines the strip up with the start
    // of the view.
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    // One gap leads and one follows each card: three cards 200 wide would give 10 + 3 * 210 = 640.
    content->SetSizeDelta({kGap + count * (card.x + kGap), kSize.y});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    list->scrollRect = scroll;
    list->content = content;

    for (int i = 0; i < count; ++i) {
        UpgradeCharacter* c = UpgradeCharacterTemplate::Build(w, &content->transform(), i);
        auto* rt = c->gameObject().GetComponent<RectTransform>();
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        // Positions name the card's centre, hence the half width: with 200 wide cards, index 1
        // sits at 10 + 210 + 100 = 320. Keep this in step with the strip's width above.
        rt->SetAnchoredPosition({kGap + i * (card.x + kGap) + card.x / 2, 0});
        list->cards.emplace_back(c);
    }

    // Over the first card's button spot; it takes no taps, so the button
    // under it stays pressable.
    RectTransform* hint = RectTransform::Create(w, "TutorialHint", &content->transform());
    hint->SetAnchors({0, 0.5f}, {0, 0.5f});
    hint->SetSizeDelta({card.x, 120});
    // The first card's centre, moved 40 to the right and 120 down.
    hint->SetAnchoredPosition({kGap + card.x / 2 + 40, -120});
    FrameworkTemplates::MakeFittedPicture(w, hint->transform(), "Hand", {60, 70}, {30, -20}, "Sprites/UI/Hand");
    // Above the avatar, clear of the card's lines.
    engine::Text* say =
        FrameworkTemplates::MakeLabel(w, hint->transform(), "Text", {-40, 250}, {160, 36}, 26, "UPGRADE!");
    say->SetColor({1, 0.9f, 0.3f, 1});
    hint->gameObject().SetActive(false);
    list->tutorialHint = &hint->gameObject();
    w.EndStaging();
    return &root->gameObject();
}

void Register(engine::Engine& engine) { engine.templates().Register(std::string(kPath), Build); }

}  // namespace HeroCardListTemplate
