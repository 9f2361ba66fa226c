/*
 * Builds the battle display under the play scene's canvas in code: it adds the GamePlayUI
 * component, creates its objects with their anchors, sizes and starting states, and stores the
 * ones the display drives in that component's fields. Build runs the whole recipe, first the
 * joysticks, then the HUD with its groups, then the menu dots and the countdown panel. Picture and
 * Caption stand on Rect, and the group builders write into the GamePlayUI handed to them, so that
 * component has to exist first. Afterwards BattleHudVisibility keeps the HUD in step with
 * GameplayMenu::isGamePlay.
 */
#include "battle_ui/GamePlayUITemplate.h"

#include <string>
#include <utility>

#include "battle_ui/CountdownContinue.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/GameplayMenu.h"
#include "battle_ui/UseItemIngameSlotController.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/audio/ButtonSound.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::World;

namespace {

// Shows the battle HUD while a level runs and hides it on the home content.
class BattleHudVisibility : public engine::Component {
public:
    // Set by Build right after the component is added; while it is empty LateTick does nothing.
    engine::Ref<GameObject> hud;
    void LateTick() override {
        const bool battle = GameplayMenu::isGamePlay;
        // SetActive is called only when the HUD's state differs from the flag, so a frame without
        // a change costs just the comparison.
        if (hud && hud->activeSelf() != battle) hud->SetActive(battle);
    }
};

// Both anchors are the same point, so `size` is the full extent and `position` is measured from
// that point of the parent. Anchor {0.5f, 1} with position {0, -300}, for example, lies 300 units
// below the middle of the parent's top edge.
RectTransform* Rect(World& world, const char* name, engine::Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform* rect = RectTransform::Create(world, name, &parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// For decoration: raycasts are switched off so that the picture does not take a touch meant for a
// button or joystick behind it. An object that must be tapped adds its own Image instead, as
// MissionButton does.
engine::Image* Picture(World& world, const char* name, engine::Transform& parent, Vec2 anchor, Vec2 position,
                       Vec2 size, std::string sprite, Color color = {1, 1, 1, 1}) {
    auto* image = Rect(world, name, parent, anchor, position, size)->gameObject().AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// Follows Picture's rule of taking no touches. The text is centred in its box, so a count that
// grows from "0/0" to more digits spreads evenly to both sides.
engine::Text* Caption(World& world, const char* name, engine::Transform& parent, Vec2 anchor, Vec2 position,
                      Vec2 size, float fontSize, std::string text, Color color = {1, 1, 1, 1}) {
    auto* label = Rect(world, name, parent, anchor, position, size)->gameObject().AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAlignment::MiddleCenter);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

// A caption whose first child is its completion tick (hidden), and the
// caption's flourish: a punch of its scale, kept paused for restarts.
engine::TweenRef CaptionFlourish(engine::Text& text) {
    auto tween = engine::DoScale(text.transform(), 1.15f, 0.25f);
    // Two Yoyo loops make one punch: 0.25 s up to 1.15 and 0.25 s back, so the caption ends at the
    // scale it started from. Without SetAutoKill(false) the tween would be gone after its first
    // run and could not be restarted.
    tween->SetEase(engine::Ease::OutQuad)->SetLoops(2, engine::LoopType::Yoyo)->SetAutoKill(false)->Pause();
    return tween;
}

// `x` is measured from the caption's centre: 300 on the 640 wide kill caption puts the 52 wide
// tick at 274 to 326, over the caption's right edge at 320. Call this before anything else is put
// under the caption, or the tick is no longer its first child.
GameObject* Tick(World& world, engine::Text& caption, float x) {
    engine::Image* tick =
        Picture(world, "Tick", caption.transform(), {0.5f, 0.5f}, {x, 0}, {52, 52}, "Sprites/UI/Tick");
    tick->gameObject().SetActive(false);
    return &tick->gameObject();
}

// A round background with its handle; see GamePlayUITemplate.h.
engine::Joystick* MakeJoystick(World& world, engine::Transform& parent, engine::JoystickKind kind) {
    const bool fixed = kind == engine::JoystickKind::Fixed;
    RectTransform* zone = RectTransform::Create(world, fixed ? "FixedJoystick" : "FloatingJoystick", &parent);
    if (fixed) {
        // The touch square of 420 is larger than the 260 ring drawn in it, so a finger that lands
        // up to 80 units beside the ring still reaches the stick.
        zone->SetAnchors({0, 0}, {0, 0});
        zone->SetSizeDelta({420, 420});
        zone->SetAnchoredPosition({260, 320});
    } else {
        // Anchors that differ stretch the zone with the canvas: with zero offsets it covers the
        // left 60% of the width and the lower 45% of the height, for example 600 by 900 on a 1000
        // by 2000 canvas.
        zone->SetAnchors({0, 0}, {0.6f, 0.45f});
        zone->SetOffsetMin({0, 0});
        zone->SetOffsetMax({0, 0});
    }
    auto* touch = zone->gameObject().AddComponent<engine::Image>();
    // Invisible, but still a raycast target: this image is what makes the whole zone react to
    // touches, not just the ring.
    touch->SetColor({0, 0, 0, 0});
    touch->SetRaycastTarget(true);
    RectTransform* background = RectTransform::Create(world, "Background", *zone);
    background->SetSizeDelta({260, 260});
    // Only the fixed ring gets its place here; the floating one depends on where the finger goes
    // down.
    if (fixed) background->SetAnchoredPosition({0, 0});
    auto* ring = background->gameObject().AddComponent<engine::Image>();
    ring->SetColor({1, 1, 1, 0.22f});
    ring->SetRaycastTarget(false);
    // A child of the ring, so the handle travels with it when the floating ring is moved.
    RectTransform* handle = RectTransform::Create(world, "Handle", *background);
    handle->SetSizeDelta({110, 110});
    auto* knob = handle->gameObject().AddComponent<engine::Image>();
    knob->SetColor({1, 1, 1, 0.6f});
    knob->SetRaycastTarget(false);
    // The stick sits on the zone because that object holds the only raycast target of the three;
    // ring and knob let touches through to it.
    auto* stick = zone->gameObject().AddComponent<engine::Joystick>();
    stick->kind = kind;
    stick->background = background;
    stick->handle = handle;
    return stick;
}

// The resume countdown panel: its animation (on real time: the game stands
// at time scale 0 meanwhile) ends in CountdownContinue::Continue.
GameObject* MakeCountdownPanel(World& world, engine::Transform& parent) {
    RectTransform* rect = RectTransform::Create(world, "CountdownPanel", &parent);
    rect->Stretch();
    auto* shade = rect->gameObject().AddComponent<engine::Image>();
    shade->SetColor({0, 0, 0, 0.6f});
    // Unlike a Picture, the shade takes touches, so the controls it covers cannot be used during
    // the countdown.
    shade->SetRaycastTarget(true);
    GameObject& panel = rect->gameObject();
    Caption(world, "Text", panel.transform(), {0.5f, 0.5f}, {0, 0}, {1000, 160}, 90, "Get ready...");
    auto* animator = panel.AddComponent<engine::Animator>();
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    engine::AnimationClip clip;
    constexpr float kSeconds = GamePlayUITemplate::kCountdownSeconds;
    clip.duration = kSeconds;
    // Each second starts at scale 1.4 and shrinks to 1, giving three beats. The keys at 1.01 and
    // 2.01 squeeze the jump back to 1.4 into 0.01 s; without them the text would not snap back.
    // The times are written out, so a changed kCountdownSeconds needs new keys as well.
    clip.tracks.push_back({"Text", engine::AnimatedProperty::Scale,
                           {{0, 1.4f}, {1, 1}, {1.01f, 1.4f}, {2, 1}, {2.01f, 1.4f}, {3, 1}}});
    // Placed at the clip's very end so the game resumes only after the third beat. The name refers
    // to the method of CountdownContinue, which is added to the same object as the animator.
    clip.events.push_back({kSeconds, "Continue", {}});
    animator->AddState("Countdown", std::move(clip));
    animator->SetDefaultState("Countdown");
    panel.AddComponent<CountdownContinue>();
    panel.SetActive(false);
    return &panel;
}

// Names, positions and list entries share one index, so slot 0 is always the button at {-500,
// 250}. Changing the number of slots means changing both arrays and the loop bound together.
void BuildItemButtons(World& world, GamePlayUI& ui, engine::Transform& hud) {
    RectTransform* group = RectTransform::Create(world, "UseItemButton", &hud);
    group->Stretch();
    // Around the shoot button (bottom right, held by the battle menu).
    constexpr Vec2 kPositions[] = {{-500, 250}, {-450, 500}, {-220, 620}};
    const char* names[] = {"UseItemSlot0", "UseItemSlot1", "UseItemSlot2"};
    for (int i = 0; i < 3; ++i)
        ui.listUseItemIngameSlot.emplace_back(MakeUseItemIngameSlot(world, group->transform(), names[i], kPositions[i]));
    ui.useItemButton = &group->gameObject();
}

void BuildProgress(World& world, GamePlayUI& ui, engine::Transform& hud) {
    RectTransform* group = Rect(world, "ZombieProgress", hud, {0.5f, 1}, {0, -300}, {900, 150});
    // The text starts as the prefix with "0/0", the same form the display's count has, so the
    // caption reads properly before a level has supplied its numbers.
    engine::Text* caption = Caption(world, "KillAllZombieText", group->transform(), {0.5f, 0.5f}, {-60, 40},
                                    {640, 60}, 40, std::string(GamePlayUI::kZombieProgressPrefix) + "0/0");
    Tick(world, *caption, 300);
    ui.KillAllZombieText = caption;
    ui.KillAllZombieTextDoAnim = CaptionFlourish(*caption);
    Picture(world, "Bar", group->transform(), {0.5f, 0.5f}, {-60, -20}, {600, 34}, "", {0.1f, 0.1f, 0.12f, 0.8f});
    // Same centre as the bar but 8 units smaller each way, which leaves a dark rim of 4 units
    // around the fill.
    engine::Image* fill =
        Picture(world, "Fill", group->transform(), {0.5f, 0.5f}, {-60, -20}, {592, 26}, "", {0.85f, 0.2f, 0.2f, 1});
    fill->SetType(engine::ImageType::Filled);
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    // Starts empty; the Filled type set above is what lets the amount, from 0 to 1, cut the
    // picture horizontally.
    fill->SetFillAmount(0);
    ui.zombieProgressValue = fill;
    // The icons stand at x 300, 395 and 490, a step of 95 for a width of 86, so 9 units stay free
    // between them. They start hidden and are listed from left to right.
    for (int i = 0; i < GamePlayUITemplate::kBossIcons; ++i) {
        const std::string name = "BossIcon" + std::to_string(i);
        engine::Image* icon = Picture(world, name.c_str(), group->transform(), {0.5f, 0.5f},
                                      {300.0f + 95.0f * static_cast<float>(i), 0}, {86, 86}, "Sprites/UI/ZombieIcon");
        icon->gameObject().SetActive(false);
        ui.bossProgressImages.emplace_back(icon);
    }
    // The same sprite the icons were created with, kept so that an icon given a boss picture can
    // be set back.
    ui.zombieDefaultSprite = "Sprites/UI/ZombieIcon";
    ui.zombieProgressObject = &group->gameObject();

    // Shares its anchor, position and height with ZombieProgress, so the two occupy the same spot
    // at the top; the banner therefore starts hidden.
    RectTransform* banner = Rect(world, "BossNotification", hud, {0.5f, 1}, {0, -300}, {820, 150});
    Picture(world, "Back", banner->transform(), {0.5f, 0.5f}, {0, 0}, {820, 130}, "", {0.35f, 0.02f, 0.02f, 0.75f});
    Caption(world, "Warning", banner->transform(), {0.5f, 0.5f}, {60, 30}, {600, 60}, 44, "BOSS INCOMING",
            {1, 0.85f, 0.2f, 1});
    ui.bossImage = Picture(world, "BossImage", banner->transform(), {0.5f, 0.5f}, {-330, 0}, {120, 120}, "");
    Picture(world, "FillBack", banner->transform(), {0.5f, 0.5f}, {60, -30}, {560, 30}, "", {0.1f, 0.1f, 0.1f, 0.9f});
    engine::Image* bossFill =
        Picture(world, "Fill", banner->transform(), {0.5f, 0.5f}, {60, -30}, {552, 22}, "", {0.9f, 0.15f, 0.1f, 1});
    bossFill->SetType(engine::ImageType::Filled);
    bossFill->SetFillMethod(engine::FillMethod::Horizontal);
    bossFill->SetFillAmount(0);
    ui.bossFillImage = bossFill;
    banner->gameObject().SetActive(false);
    ui.bossNotification = &banner->gameObject();
}

void BuildCaptionsAndMission(World& world, GamePlayUI& ui, engine::Transform& hud) {
    // Created without text and hidden, since the goal is only known once a level is set up. The
    // tick is its child and so disappears with it.
    engine::Text* mission =
        Caption(world, "MissionText", hud, {0.5f, 1}, {0, -420}, {700, 60}, 42, "", {1, 0.9f, 0.4f, 1});
    Tick(world, *mission, 330);
    mission->gameObject().SetActive(false);
    ui.MissionText = mission;
    ui.MissionTextDoAnim = CaptionFlourish(*mission);

    RectTransform* button = Rect(world, "MissionButton", hud, {0, 0.5f}, {110, -40}, {150, 150});
    // Added directly rather than through Picture, which would switch raycasts off and leave the
    // button deaf to taps.
    auto* image = button->gameObject().AddComponent<engine::Image>();
    image->SetSprite("Sprites/UI/Mission");
    ui.missionIngameButton = button->gameObject().AddComponent<engine::Button>();
    button->gameObject().AddComponent<ButtonSound>();
    ui.missionIngameCanvasGroup = button->gameObject().AddComponent<engine::CanvasGroup>();
    engine::Image* hand = Picture(world, "Hand", button->transform(), {0.5f, 0.5f}, {40, -50}, {70, 80}, "Sprites/UI/Hand");
    auto* handAnimator = hand->gameObject().AddComponent<engine::Animator>();
    engine::AnimationClip click;
    click.duration = 0.8f;
    click.loop = true;
    // One tap of the hand, shrinking to 0.8 and growing back. The first and last keys are equal,
    // so the loop has no visible jump.
    click.tracks.push_back({"", engine::AnimatedProperty::Scale, {{0, 1}, {0.4f, 0.8f}, {0.8f, 1}}});
    handAnimator->AddState("Hand_Click", std::move(click));
    handAnimator->SetDefaultState("Hand_Click");
    hand->gameObject().SetActive(false);
    ui.handMissionTutorial = &hand->gameObject();

    // The kill streak and timer texts below both start empty and inactive; the display holds the
    // pointers and shows them when there is something to say.
    engine::Text* kill =
        Caption(world, "KillText", hud, {0.5f, 0.5f}, {0, 360}, {1000, 120}, 84, "", {1, 0.75f, 0.1f, 1});
    kill->gameObject().SetActive(false);
    ui.killTextEffect = kill;
    engine::Text* time = Caption(world, "TimeText", hud, {0.5f, 1}, {0, -500}, {400, 90}, 64, "");
    time->gameObject().SetActive(false);
    ui.timeText = time;
}

void BuildCountersAndHints(World& world, GamePlayUI& ui, engine::Transform& hud) {
    RectTransform* boom = Rect(world, "BoomCounter", hud, {0, 1}, {130, -300}, {200, 80});
    Picture(world, "Icon", boom->transform(), {0.5f, 0.5f}, {-50, 0}, {72, 72}, "Sprites/UI/Bomb");
    ui.txt_ValueBoom = Caption(world, "Value", boom->transform(), {0.5f, 0.5f}, {40, 0}, {110, 70}, 44, "x0");
    // Only the counter's root is switched; icon and value follow it, so iconBoom refers to the
    // whole group and not to the picture alone.
    boom->gameObject().SetActive(false);
    ui.iconBoom = &boom->gameObject();

    RectTransform* hint = Rect(world, "ShootTutorial", hud, {1, 0}, {-220, 520}, {420, 120});
    Caption(world, "Text", hint->transform(), {0.5f, 0.5f}, {0, 0}, {420, 70}, 40, "HOLD TO SHOOT", {1, 1, 0.6f, 1});
    Picture(world, "Hand", hint->transform(), {0.5f, 0.5f}, {0, -70}, {60, 70}, "Sprites/UI/Hand");
    hint->gameObject().SetActive(false);
    ui.shootTutorial = &hint->gameObject();

    RectTransform* info = Rect(world, "TutorialInfor", hud, {0.5f, 0.5f}, {0, 0}, {800, 200});
    Picture(world, "Back", info->transform(), {0.5f, 0.5f}, {0, 0}, {800, 200}, "", {0, 0, 0, 0.6f});
    ui.tutorialInforText = Caption(world, "Text", info->transform(), {0.5f, 0.5f}, {0, 0}, {760, 160}, 40, "");
    info->gameObject().SetActive(false);
    ui.tutorialInforObject = &info->gameObject();
}

// The dots sit on the home content's buttons; until those buttons exist
// they wait in a hidden group, still switched by the display.
void BuildDots(World& world, GamePlayUI& ui, engine::Transform& canvas) {
    RectTransform* group = RectTransform::Create(world, "MenuDots", &canvas);
    group->Stretch();
    // The dots stand at x 60, 100, 140 and 180, and the gift dot continues the row at 220. Their
    // order in buttonNotifications is their index here.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Dot" + std::to_string(i);
        engine::Image* dot = Picture(world, name.c_str(), group->transform(), {0, 0.5f},
                                     {60.0f + 40.0f * static_cast<float>(i), 0}, {36, 36}, "Sprites/UI/Dot");
        dot->gameObject().SetActive(false);
        ui.buttonNotifications.emplace_back(&dot->gameObject());
    }
    engine::Image* gift = Picture(world, "GiftDot", group->transform(), {0, 0.5f}, {220, 0}, {36, 36}, "Sprites/UI/Dot");
    gift->gameObject().SetActive(false);
    ui.giftNotification = &gift->gameObject();
    // Hiding the group keeps the dots off the screen even when the display activates one of them.
    group->gameObject().SetActive(false);
}

}  // namespace

namespace GamePlayUITemplate {

GamePlayUI* Build(World& world, GameObject& canvas) {
    // Comes first because the builders below store their objects in this component.
    GamePlayUI* ui = canvas.AddComponent<GamePlayUI>();
    engine::Transform& root = canvas.transform();
    // Both joysticks; the battle state shows the one the player's setting
    // names. Until it has chosen, the floating one (the default) shows.
    ui->floatingJoystick_ = MakeJoystick(world, root, engine::JoystickKind::Floating);
    ui->fixedJoystick_ = MakeJoystick(world, root, engine::JoystickKind::Fixed);
    ui->fixedJoystick_->gameObject().SetActive(false);

    RectTransform* hud = RectTransform::Create(world, "BattleHud", &root);
    hud->Stretch();
    BuildItemButtons(world, *ui, hud->transform());
    BuildProgress(world, *ui, hud->transform());
    BuildCaptionsAndMission(world, *ui, hud->transform());
    BuildCountersAndHints(world, *ui, hud->transform());
    // Sets the right state at once, so the HUD does not flash up before the first LateTick.
    hud->gameObject().SetActive(GameplayMenu::isGamePlay);
    // The switch lives on the canvas and not on the HUD it turns off, so hiding the HUD leaves the
    // component that must show it again untouched.
    canvas.AddComponent<BattleHudVisibility>()->hud = &hud->gameObject();

    BuildDots(world, *ui, root);
    ui->countdownPanel = MakeCountdownPanel(world, root);
    return ui;
}

}  // namespace GamePlayUITemplate
