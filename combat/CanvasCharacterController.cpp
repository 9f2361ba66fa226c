/*
 * Builds and drives the world-space display above a fighter: a health bar with a trailing second
 * fill, and a row of status icons with radial countdowns. Build creates the parts and activates
 * them, which lets OnCreate record the full bar width and choose the colours. After that
 * UpdateDisplayHealth shows the bar, resizes both fills and books a delayed hide, so the bar is
 * visible only around health changes. Status calls find the matching slot, move it to the front of
 * the row and start its countdown, which hides the slot when it ends.
 */
#include "combat/CanvasCharacterController.h"

#include <string_view>
#include <utility>

#include "combat/BossHealthDisplay.h"
#include "combat/CharacterZombieBase.h"
#include "engine/DelayedCalls.h"
#include "engine/Easing.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITweens.h"

namespace {

// Registers the hide method under its name while statics are initialised, before a delayed call
// can ask for it. The string must stay equal to kHide, which is all that Invoke and CancelInvoke
// are given here.
const bool kRegistered = [] {
    engine::Operations::Register<CanvasCharacterController>(
        "DelayDisableHealthParentObj", &CanvasCharacterController::DelayDisableHealthParentObj);
    return true;
}();

constexpr std::string_view kHide = "DelayDisableHealthParentObj";
constexpr float kHideDelay = 1.0f;
// After a loss the trailing fill waits 0.2 s and shrinks for 0.1 s, and only then does the 1 s
// hide delay start, so the bar goes about 1.3 s after the last hit.
constexpr float kTrailDelay = 0.2f;
constexpr float kTrailTime = 0.1f;

// The layout of the built bar, in world units (the canvas is in world space).
constexpr engine::Vec2 kBarSize{2.0f, 0.3f};
constexpr float kBarHeightAbove = 2.3f;
constexpr float kSlotSize = 0.4f;
constexpr float kSlotGap = 0.05f;

// What each built slot shows, in the order the slots are made.
struct SlotSpec {
    const char* name;
    TypeStatus typeStatus;
    BuffDebuffType type;
    ItemIngameType item;
};
// Each name is used twice in Build: "HealthBuff" gives the object "SlotHealthBuff" and the sprite
// "StatusHealthBuff", so renaming an entry also changes the sprite it asks for. A type without an
// entry, such as FlameDebuff, has no slot and shows nothing.
constexpr SlotSpec kSlots[] = {
    {"HealthBuff", TypeStatus::BuffAndDebuff, BuffDebuffType::HealthBuff, ItemIngameType::None},
    {"SpeedBuff", TypeStatus::BuffAndDebuff, BuffDebuffType::SpeedBuff, ItemIngameType::None},
    {"DamageBuff", TypeStatus::BuffAndDebuff, BuffDebuffType::DamageBuff, ItemIngameType::None},
    {"PoisonDebuff", TypeStatus::BuffAndDebuff, BuffDebuffType::PoisonDebuff, ItemIngameType::None},
    {"Shield", TypeStatus::Item, BuffDebuffType::None, ItemIngameType::Shield},
};

engine::RectTransform* RectOf(const engine::Ref<engine::Image>& image) {
    return image ? image->rectTransform() : nullptr;
}

// A fill anchored on its parent's left edge, so a narrower size shrinks it
// towards the left.
engine::Image* MakeFill(engine::World& world, const char* name, engine::RectTransform& parent, engine::Color color) {
    auto* rect = engine::RectTransform::Create(world, name, parent);
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->SetPivot({0, 0.5f});
    rect->SetSizeDelta(kBarSize);
    rect->SetAnchoredPosition({0, 0});
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

// --- StatsCharacterItemSlotController --------------------------------------

void StatsCharacterItemSlotController::Active(float seconds) {
    engine::Image* fill = fillCountdownImage.get();
    if (!fill) return;
    // A status renewed while it is still counting down restarts from full. Without the kill, the
    // older tween would go on shrinking the same image and could hide the slot too early.
    engine::Tweens().Kill(*fill);
    fill->SetFillAmount(1);
    fill->SetEnabled(true);
    // Linear easing makes the fill equal to the share of time left: with 5 seconds, it stands at
    // 0.6 after 2 seconds.
    engine::DoFillAmount(*fill, 0, seconds)->SetEase(engine::Ease::Linear)->OnComplete([this] { Deactive(); });
}

void StatsCharacterItemSlotController::Deactive() {
    if (engine::Image* fill = fillCountdownImage.get()) {
        // Stops a countdown that is still running, so that it cannot write to the fill after the
        // reset to 0.
        engine::Tweens().Kill(*fill);
        fill->SetFillAmount(0);
        fill->SetEnabled(false);
    }
    // Slots still shown keep their places when this one goes; the row is laid out again at the
    // next ActivateSlot.
    gameObject().SetActive(false);
}

// --- CanvasCharacterController ---------------------------------------------

CanvasCharacterController* CanvasCharacterController::Build(engine::GameObject& parent, bool isBoss) {
    engine::World& world = parent.world();
    auto* root = engine::RectTransform::Create(world, "CanvasCharacter", &parent.transform());
    engine::GameObject& obj = root->gameObject();
    // Wired while inactive, so OnCreate finds every part in place.
    obj.SetActive(false);
    auto* canvas = obj.AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    canvas->SetSortingLayerName("Default");
    canvas->SetSortingOrder(10);
    root->SetSizeDelta({kBarSize.x, kBarSize.y + kSlotSize + kSlotGap});
    root->SetAnchoredPosition({0, kBarHeightAbove});

    auto* bar = engine::RectTransform::Create(world, "Health", *root);
    bar->SetSizeDelta(kBarSize);
    bar->SetAnchoredPosition({0, 0});
    auto* back = engine::RectTransform::Create(world, "HealthBack", *bar);
    back->Stretch();
    auto* backImage = back->gameObject().AddComponent<engine::Image>();
    backImage->SetColor({0.1f, 0.1f, 0.1f, 0.8f});
    backImage->SetRaycastTarget(false);
    engine::Image* fake = MakeFill(world, "FillHealthFake", *bar, {1, 1, 1, 1});
    engine::Image* fill = MakeFill(world, "FillHealth", *bar, {1, 1, 1, 1});

    auto* row = engine::RectTransform::Create(world, "StatusSlots", *root);
    row->SetSizeDelta({kBarSize.x, kSlotSize});
    // Offset between the centres of bar and row: (0.3 + 0.4) / 2 + 0.05 = 0.4, which leaves a gap
    // of 0.05 between the bar's top edge and the icons.
    row->SetAnchoredPosition({0, (kBarSize.y + kSlotSize) / 2 + kSlotGap});

    auto* controller = obj.AddComponent<CanvasCharacterController>();
    controller->canvas = canvas;
    controller->healthParentObj = &bar->gameObject();
    controller->fillHealthImage = fill;
    controller->fillHealthFakeImage = fake;
    controller->isBoss = isBoss;
    fill->SetSprite(controller->greenHealthSprite);
    for (const SlotSpec& spec : kSlots) {
        auto* slotRect = engine::RectTransform::Create(world, std::string("Slot") + spec.name, *row);
        slotRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        slotRect->SetPivot({0, 0.5f});
        slotRect->SetSizeDelta({kSlotSize, kSlotSize});
        auto* icon = slotRect->gameObject().AddComponent<engine::Image>();
        icon->SetSprite(std::string("Status") + spec.name);
        icon->SetRaycastTarget(false);
        auto* countdownRect = engine::RectTransform::Create(world, "Countdown", *slotRect);
        countdownRect->Stretch();
        auto* countdown = countdownRect->gameObject().AddComponent<engine::Image>();
        countdown->SetType(engine::ImageType::Filled);
        countdown->SetFillMethod(engine::FillMethod::Radial360);
        countdown->SetFillOrigin(2);  // from the top
        countdown->SetFillClockwise(false);
        countdown->SetColor({0, 0, 0, 0.55f});
        countdown->SetRaycastTarget(false);
        auto* slot = slotRect->gameObject().AddComponent<StatsCharacterItemSlotController>();
        slot->typeStatus = spec.typeStatus;
        slot->type = spec.type;
        slot->itemIngameType = spec.item;
        slot->fillCountdownImage = countdown;
        controller->listStatsSlot.emplace_back(slot);
    }
    obj.SetActive(true);
    return controller;
}

void CanvasCharacterController::OnCreate() {
    DeactiveAll();
    // The width found here counts as full health, and later widths are computed as a share of it,
    // so it must be read before UpdateDisplayHealth first resizes the fill.
    if (engine::RectTransform* rect = RectOf(fillHealthImage)) sizeDeltaFillHealth = rect->sizeDelta();
    const engine::Transform* parent = transform().parent();
    // The parent decides the look: a squad member gets the green bar, while any other parent, or
    // none, gets the red one with the enemy trail colour.
    const bool overMember = parent && parent->gameObject().GetComponent<CharacterZombieBase>() != nullptr;
    if (engine::Image* fill = fillHealthImage.get()) fill->SetSprite(overMember ? greenHealthSprite : redHealthSprite);
    if (engine::Image* fake = fillHealthFakeImage.get()) {
        engine::Color color = fake->color();
        const std::string& hex = overMember ? characterFakeColorHexValue : enemyFakeColorHexValue;
        if (engine::TryParseHtmlColor(hex, color))
            fake->SetColor(color);
        else
            engine::Log::Warning("CanvasCharacterController: trailing colour '" + hex + "' is not a colour, kept");
    }
    if (engine::GameObject* bar = healthParentObj.get()) bar->SetActive(false);
}

void CanvasCharacterController::UpdateDisplayHealth(float current, float maximum) {
    // Drops the hide booked by an earlier change, which would otherwise switch the bar off too
    // soon after this one.
    engine::CancelInvoke(*this, kHide);
    if (engine::GameObject* bar = healthParentObj.get()) bar->SetActive(true);
    engine::RectTransform* fill = RectOf(fillHealthImage);
    engine::RectTransform* fake = RectOf(fillHealthFakeImage);
    // A trail still running from the last change would keep pulling the fill towards an outdated
    // width.
    if (fill) engine::Tweens().Kill(*fill);
    if (fake) engine::Tweens().Kill(*fake);

    if (isBoss)
        if (IBossHealthDisplay* display = IBossHealthDisplay::Current()) display->CheckBossProgress(current, maximum);

    // A bar without a maximum shows empty rather than a size of NaN.
    const float ratio = maximum > 0 ? current / maximum : 0;
    // Health of 30 out of 120 gives a ratio of 0.25, so a full width of 2.0 becomes 0.5.
    const engine::Vec2 size{ratio * sizeDeltaFillHealth.x, sizeDeltaFillHealth.y};

    // Compares the old width with the new one, so the fill must not be resized before this point.
    // A loss leaves the trailing fill behind to shrink later; a gain or an unchanged value moves
    // both fills at once.
    if (fill && fill->sizeDelta().x > size.x) {
        if (fake) {
            engine::DoSizeDelta(*fake, size, kTrailTime)
                ->SetEase(engine::Ease::InOutSine)
                ->SetDelay(kTrailDelay)
                ->OnComplete([this] {
                    isSubtract = false;
                    engine::Invoke(*this, std::string(kHide), kHideDelay);
                });
        } else {
            isSubtract = false;
            engine::Invoke(*this, std::string(kHide), kHideDelay);
        }
    } else {
        isSubtract = false;
        if (fake) fake->SetSizeDelta(size);
        engine::Invoke(*this, std::string(kHide), kHideDelay);
    }
    if (fill) fill->SetSizeDelta(size);
}

void CanvasCharacterController::ActivateSlot(StatsCharacterItemSlotController& slot, float seconds) {
    // The slot is activated before the layout below, which skips inactive children and would
    // otherwise give it no place.
    slot.gameObject().SetActive(true);
    slot.transform().SetAsFirstSibling();
    // The row has no layout of its own: the shown slots are placed from the
    // left in sibling order, so the newest status is the first one.
    if (engine::Transform* row = slot.transform().parent()) {
        // With two slots shown, the first sits at 0 and the second at 0.4 + 0.05 = 0.45.
        float x = 0;
        for (engine::Transform* child : row->children()) {
            if (!child->gameObject().activeSelf()) continue;
            if (auto* rect = child->gameObject().GetComponent<engine::RectTransform>()) {
                rect->SetAnchoredPosition({x, 0});
                x += rect->sizeDelta().x + kSlotGap;
            }
        }
    }
    slot.Active(seconds);
}

void CanvasCharacterController::ActiveBuffAndDebuff(BuffDebuffType type, float seconds) {
    for (const auto& ref : listStatsSlot) {
        StatsCharacterItemSlotController* slot = ref.get();
        // The typeStatus test is needed because the shield's slot carries BuffDebuffType::None,
        // and a request for None would otherwise match it. The first match ends the search.
        if (slot && slot->typeStatus == TypeStatus::BuffAndDebuff && slot->type == type) {
            ActivateSlot(*slot, seconds);
            return;
        }
    }
}

void CanvasCharacterController::ActiveItem(ItemIngameType itemType, float seconds) {
    for (const auto& ref : listStatsSlot) {
        StatsCharacterItemSlotController* slot = ref.get();
        // The buff slots all carry ItemIngameType::None, so here too typeStatus keeps the two
        // kinds of slot apart.
        if (slot && slot->typeStatus == TypeStatus::Item && slot->itemIngameType == itemType) {
            ActivateSlot(*slot, seconds);
            return;
        }
    }
}

void CanvasCharacterController::DeactiveAll() {
    for (const auto& ref : listStatsSlot)
        if (StatsCharacterItemSlotController* slot = ref.get()) slot->Deactive();
}

void CanvasCharacterController::DelayDisableHealthParentObj() {
    // Hides the bar alone; the status row is a separate child of the canvas, and its countdowns
    // carry on.
    if (engine::GameObject* bar = healthParentObj.get()) bar->SetActive(false);
}

void CanvasCharacterController::SetSortingOrder(int order) {
    // Replaces the order of 10 set by Build. With no canvas wired, the call does nothing.
    if (engine::Canvas* c = canvas.get()) c->SetSortingOrder(order);
}
