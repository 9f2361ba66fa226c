/*
 * Builds the object trees of the achievements in code: the store with its toast stack, and one
 * view that serves as toast or list row. Register wraps the builders as templates under three
 * paths; the stack then makes toasts from kToast and the popup makes rows from kRow. Both builders
 * stage their work, so the fields that point to the parts are filled before callbacks run.
 */
#include "meta/AchievementTemplates.h"

#include <string>

#include "data/AchievementManager.h"
#include "data/AchivementController.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/AchievenmentStack.h"
#include "meta/UIAchievement.h"

using engine::RectTransform;
using engine::Vec2;

namespace AchievementTemplates {

namespace {

constexpr Vec2 kToastSize{640, 150};
// A row fills the list popup's content (960 wide, a row every 220).
constexpr Vec2 kRowSize{920, 200};
// Room for three toasts: with the stack's default spacing of 12 they take 3 * 150 + 2 * 12 = 474
// of the 600. A fourth would reach 636, past the panel's edge.
constexpr Vec2 kPanelSize{680, 600};
constexpr float kPanelMargin = 24;

RectTransform* Rect(engine::World& world, const char* name, engine::Transform& parent, Vec2 position, Vec2 size) {
    RectTransform* rt = RectTransform::Create(world, name, &parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Raycasts are off so that a text lying over a button, such as the claim label that covers its
// whole button, does not take the press.
engine::Text* Label(engine::World& world, const char* name, engine::Transform& parent, Vec2 position, Vec2 size,
                    float fontSize) {
    engine::Text* text = Rect(world, name, parent, position, size)->gameObject().AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::TextAlignment::MiddleLeft);
    text->SetRaycastTarget(false);
    return text;
}

engine::Image* Picture(engine::World& world, const char* name, engine::Transform& parent, Vec2 position, Vec2 size,
                       std::string sprite) {
    engine::Image* image = Rect(world, name, parent, position, size)->gameObject().AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetRaycastTarget(false);
    return image;
}

// The toast's way out: shrinks to nothing in 0.1 s, started by its trigger.
void AddScaleDown(engine::GameObject& go) {
    engine::AnimationClip clip;
    clip.duration = 0.1f;
    engine::AnimationTrack scale;
    scale.property = engine::AnimatedProperty::Scale;
    // Pairs of time and scale. The last key falls on the clip's duration, so change both together.
    scale.keys = {{0, 1}, {0.1f, 0}};
    clip.tracks.push_back(scale);
    auto* animator = go.AddComponent<engine::Animator>();
    animator->AddState("ScaleDown", clip);
    animator->AddTransition("ScaleDown", "ScaleDown");
}

}  // namespace

// One builder for both forms: `row` picks the size and decides between the claim button (row) and
// the scale-down animation (toast). The other parts are shared, so a change to them shows in both.
engine::GameObject* BuildView(engine::World& world, bool row) {
    world.BeginStaging();
    const Vec2 size = row ? kRowSize : kToastSize;
    // Icon on the left, reward on the right, the texts between them.
    const float iconX = -size.x / 2 + 70, rewardX = size.x / 2 - 90;
    // Offsets count from the centre. A row 920 wide has its icon at -390, its reward at 370 and a
    // text 600 wide, from -315 to 285; a toast of 640 gives -250, 230 and 320. Either way 20 stay
    // free after the icon and 10 before the reward.
    const float textX = -15, textWidth = size.x - 320;
    RectTransform* root = RectTransform::Create(world, row ? "AchievementRow" : "AchievementToast");
    root->SetSizeDelta(size);
    engine::GameObject& go = root->gameObject();
    go.AddComponent<engine::Image>()->SetSprite("UI/Achievement/Frame");
    auto* view = go.AddComponent<UIAchievement>();
    if (!row) AddScaleDown(go);

    // Everything that slides away on a claim.
    RectTransform* content = Rect(world, "Content", go.transform(), {UIAchievement::kContentHomeX, 0}, size);
    engine::Transform& c = content->transform();
    view->Content = &content->gameObject();

    view->Icon = Picture(world, "Icon", c, {iconX, 0}, {110, 110}, "");
    view->OverlayIcon = Picture(world, "OverlayIcon", view->Icon->transform(), {0, 0}, {110, 110}, "");
    view->Title = Label(world, "Title", c, {textX, 45}, {textWidth, 40}, 30);
    view->Description = Label(world, "Description", c, {textX, 5}, {textWidth, 40}, 22);
    view->ProgressBar = Picture(world, "ProgressBar", c, {textX, -45}, {textWidth, 24}, "");
    view->ProgressBar->SetType(engine::ImageType::Filled);
    view->ProgressBar->SetFillMethod(engine::FillMethod::Horizontal);
    view->Percent = Label(world, "Percent", view->ProgressBar->transform(), {0, 0}, {textWidth, 24}, 20);
    view->Percent->SetAlignment(engine::TextAlignment::MiddleCenter);
    view->progressBarNotComplete = "UI/Achievement/BarProgress";
    view->progressBarComplete = "UI/Achievement/BarComplete";
    view->rewardSpites = {"Sprites/Items/Coin", "Sprites/Items/Diamond"};

    // The icon, the amount and the claim button share this parent, so hiding one object hides the
    // whole reward.
    RectTransform* reward = Rect(world, "RewardContent", c, {rewardX, 0}, {150, 130});
    view->RewardContent = &reward->gameObject();
    view->RewardIcon = Picture(world, "RewardIcon", reward->transform(), {-40, 30}, {50, 50}, "");
    view->RewardValue = Label(world, "RewardValue", reward->transform(), {30, 30}, {90, 50}, 26);
    // On a toast ClaimButton is not assigned here, so code that uses the view must allow for a
    // missing button.
    if (row) {
        RectTransform* claim = Rect(world, "ClaimButton", reward->transform(), {0, -30}, {140, 56});
        claim->gameObject().AddComponent<engine::Image>()->SetSprite("UI/Buttons/Claim");
        view->ClaimButton = claim->gameObject().AddComponent<engine::Button>();
        Label(world, "Label", claim->transform(), {0, 0}, {140, 56}, 24)->SetText("CLAIM");
    }
    engine::Text* collected = Label(world, "AfterRewardContent", c, {rewardX, 0}, {150, 60}, 24);
    collected->SetText("Collected");
    view->AfterRewardContent = &collected->gameObject();
    // It lies on the same spot as RewardContent, so it starts hidden; showing both would draw one
    // over the other.
    collected->gameObject().SetActive(false);

    // A child of the frame, not of the content: made later, it draws over the content, and it
    // stays put when the content slides.
    engine::Image* spoiler = Picture(world, "SpoilerOverlay", go.transform(), {0, 0}, size, "UI/Achievement/Spoiler");
    view->SpoilerOverlay = &spoiler->gameObject();
    view->SpoilerText = Label(world, "SpoilerText", spoiler->transform(), {0, 0}, size, 30);
    view->SpoilerText->SetAlignment(engine::TextAlignment::MiddleCenter);
    spoiler->gameObject().SetActive(false);
    world.EndStaging();
    return &go;
}

engine::GameObject* BuildStore(engine::World& world) {
    // Staged, so the store reads its list before its creation step loads the states.
    world.BeginStaging();
    engine::GameObject* go = world.CreateObject("AchievementManager");
    auto* store = go->AddComponent<AchievementManager>();
    // When the asset does not load, the store is still built, with the list it has by default.
    if (auto asset = world.engine().assets().Load<AchievementListAsset>(AchievementManager::kAssetName))
        store->ApplyAsset(*asset);
    go->AddComponent<engine::AudioSource>()->SetOutputGroup(std::string(engine::AudioMixer::kSoundFX));
    go->AddComponent<AchivementController>()->_achievementManager = store;

    // The toasts draw over every menu, on a canvas of their own.
    RectTransform* root = RectTransform::Create(world, "AchievementStack", &go->transform());
    auto* canvas = root->gameObject().AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1920, 1080});
    canvas->SetMatchWidthOrHeight(1);
    canvas->SetSortingOrder(500);
    auto* stack = root->gameObject().AddComponent<AchievenmentStack>();
    stack->AchievementTemplate = kToast;
    // In AchievementStackLocation order: top left, top right, bottom left, bottom right.
    const Vec2 corners[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    const char* names[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    for (int i = 0; i < 4; ++i) {
        RectTransform* panel = RectTransform::Create(world, names[i], *root);
        // The same corner serves as anchor and pivot, so the panel's own corner sits at the
        // screen's. The margin then points inwards: top right {1, 1} moves by (-24, -24), bottom
        // left {0, 0} by (24, 24).
        panel->SetAnchors(corners[i], corners[i]);
        panel->SetPivot(corners[i]);
        panel->SetSizeDelta(kPanelSize);
        panel->SetAnchoredPosition({corners[i].x == 0 ? kPanelMargin : -kPanelMargin,
                                    corners[i].y == 0 ? kPanelMargin : -kPanelMargin});
        // The push order matters: the stack uses the location's number as the index into this
        // list.
        stack->StackPanels.push_back(panel);
    }
    world.EndStaging();
    return go;
}

void Register(engine::Templates& templates) {
    templates.Register(kStore, [](engine::World& world) { return BuildStore(world); });
    templates.Register(kToast, [](engine::World& world) { return BuildView(world, /*row=*/false); });
    templates.Register(kRow, [](engine::World& world) { return BuildView(world, /*row=*/true); });
}

}  // namespace AchievementTemplates
