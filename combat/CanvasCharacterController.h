#pragma once
// The world health bar over a squad member, a zombie or a boss: a fill sized
// to the health, a trailing fill that follows it down after a delay, and a
// row of status slots with radial countdowns.
//
// The bar shows on every change (`UpdateDisplayHealth`) and hides itself
// 1 s after the change has settled: at once for a rise, after the trailing
// fill's 0.2 s delay and 0.1 s slide for a fall. Over a squad member it is
// green with an orange trailing fill, over everything else red with a
// yellow one (decided once, in OnCreate, by whether the bar's parent object
// carries a squad member). A boss's bar also passes every change to the
// battle display's boss gauge (IBossHealthDisplay) while one is lent.
//
// Everything runs on scaled time: at time scale 0 the trailing fill, the
// hide and the countdowns stand still. The hide is the delayed call
// "DelayDisableHealthParentObj" of this component. Main thread only.
#include <string>
#include <vector>

#include "combat/BuffDebuffType.h"
#include "data/GameTypes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {
class Canvas;
class Image;
}  // namespace engine

// What a status slot shows: a buff or debuff kind, or an in-level item.
enum class TypeStatus { None = 0, BuffAndDebuff = 1, Item = 2 };

// One status slot: an icon whose radial fill counts a status down.
class StatsCharacterItemSlotController : public engine::Component {
public:
    TypeStatus typeStatus = TypeStatus::None;
    BuffDebuffType type = BuffDebuffType::None;           // shown by a BuffAndDebuff slot
    ItemIngameType itemIngameType = ItemIngameType::None;  // shown by an Item slot
    engine::Ref<engine::Image> fillCountdownImage;

    // The fill from full to empty over `seconds`, linear, then `Deactive`.
    // Started again while counting, it restarts from full.
    void Active(float seconds);
    // Fill stopped and emptied, fill image and slot hidden.
    void Deactive();
};

class CanvasCharacterController : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> healthParentObj;  // the bar itself
    engine::Ref<engine::Image> fillHealthImage;
    engine::Ref<engine::Image> fillHealthFakeImage;  // the trailing fill
    std::string greenHealthSprite = "HealthBarGreen";
    std::string redHealthSprite = "HealthBarRed";
    std::vector<engine::Ref<StatsCharacterItemSlotController>> listStatsSlot;
    // Full width and height of the fill; replaced in OnCreate by the fill's own size.
    engine::Vec2 sizeDeltaFillHealth{2, 0.3f};
    bool isSubtract = false;
    std::string characterFakeColorHexValue = "#EC6234";
    std::string enemyFakeColorHexValue = "#FFB444";
    bool isBoss = false;

    // Builds the bar as a child "CanvasCharacter" of `parent` (its canvas,
    // fills and status slots) and returns its controller. Build it once the
    // parent carries its squad member or zombie component, so the bar takes
    // the right colours; a parent that is not active yet gives the bar its
    // OnCreate when it comes alive.
    static CanvasCharacterController* Build(engine::GameObject& parent, bool isBoss);

    // Slots off, full size read from the fill, colours chosen, bar hidden.
    void OnCreate() override;

    // Shows the bar at current / maximum (a maximum of 0 or less shows it
    // empty) and schedules its hide; see the header comment.
    void UpdateDisplayHealth(float current, float maximum);
    // The first slot showing that kind (or item) comes first in the row and
    // counts `seconds` down; without such a slot nothing shows.
    void ActiveBuffAndDebuff(BuffDebuffType type, float seconds);
    void ActiveItem(ItemIngameType itemType, float seconds);
    void DeactiveAll();
    // Hides the bar (called by name 1 s after a change).
    void DelayDisableHealthParentObj();
    void SetSortingOrder(int order);

private:
    void ActivateSlot(StatsCharacterItemSlotController& slot, float seconds);
};
