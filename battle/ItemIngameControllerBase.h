#pragma once
// The common life of every pickup of a level (coins, buff pickups, item
// pickups), all of them pooled objects:
//   activation  `OnShow` runs the kind's `SetupStart` (which resets the
//               collected flag and the value) and shows the ground shadow;
//   placing     the spawner then calls `EffectMoveItem` (a dropped pickup
//               hops away from the drop point), `SetFollow` (a coin that
//               flies to the squad) or `EnableCollider` (a placed coin);
//   collection  a contact with a squad member (a collider tagged "Player"
//               whose object carries a CharacterZombieBase) sets
//               `hasCollect`, moves the drawing to the sorting layer "Item"
//               and runs the kind's step, which ends in `Collect`: the
//               pickup rises 2 units in 0.5 s with its value shown and then
//               switches itself off, which hands it back to its pool.
// Later contacts of a collected pickup are ignored. The shadow, the value
// text and the collider are optional parts of a template; a missing one is
// skipped. Main thread only: contact callbacks, frame callbacks and tweens.
#include <cstdint>
#include <functional>
#include <string>

#include "combat/CharacterZombieBase.h"
#include "combat/DroppedPickup.h"
#include "data/GameTypes.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/WorldText.h"

namespace engine {
class Collider;
}

class ItemIngameControllerBase : public DroppedPickup {
public:
    static constexpr float kHopTime = 0.3f;
    static constexpr float kHopOffsetX = 1.5f;
    static constexpr float kHopOffsetY = 0.5f;
    static constexpr float kHopHeight = 0.8f;
    static constexpr float kRiseHeight = 2;
    static constexpr float kRiseTime = 0.5f;
    static constexpr float kMaxSlotRiseTime = 1;
    static constexpr const char* kLayerInLevel = "Character";
    static constexpr const char* kLayerCollected = "Item";

    // The stock the shockwave, rocket-rain and shield pickups add to.
    ItemIngameType itemIngameType = ItemIngameType::None;
    engine::Ref<engine::GameObject> shadowFakeObj;
    engine::Ref<engine::BoxCollider> myCollider;
    engine::Ref<engine::WorldText> valueText;
    bool hasCollect = false;
    bool stillMovingMaxSlot = false;
    int64_t valueCollect = 0;
    bool activeValueCoinCollectText = true;
    // Coins take the level's coin value at set-up and pay it at collection.
    bool setValueItem = true;

    void OnShow() override;
    // A pickup that goes back to its pool stops its tweens and puts its
    // value text back, so its next use starts clean.
    void OnHide() override;
    void OnContactBegin(engine::Collider& other) override;

    // Runs on every activation.
    virtual void SetupStart() = 0;
    // The sorting layer of the value text (when it is used); kinds with a
    // sprite move the sprite too.
    virtual void SetOrderLayer(const std::string& layerName);
    // The hop from the drop point; the base only switches the collider off.
    void EffectMoveItem(engine::Vec2 charPos) override;
    // The common collection (shadow off, collider off, value shown, rise,
    // back to the pool at its end), with the kind's `CollectPrivate` in it.
    virtual void Collect();
    // What the kind gives at collection; nothing here.
    virtual void CollectPrivate() {}

    void ActiveDisplayValueText(bool active);
    void SetActiveValueCollect(bool setValue, bool activeValueText);
    void EnableCollider();
    // "MAX SLOT" rises 1 unit over 1 s in the value text, then the text
    // hides and goes back to where it was; nothing while it is still rising.
    void ActiveMaxSlotValueText();

protected:
    // The squad member behind a contact, or null when the contact does not
    // count (not tagged "Player", or no squad member on its object).
    static CharacterZombieBase* CollectorOf(engine::Collider& other);
    // The kind's step for a member that touched it; the collected flag and
    // the "Item" layer are already set. Ends in `Collect`.
    virtual void CollectBy(CharacterZombieBase& member);
    // One jump to the drop point plus a random offset (x within +-offsetX,
    // y within +-offsetY), linear, `kHopTime` long; `onDone` at its end.
    void Hop(engine::Vec2 charPos, float offsetX, float offsetY, float height, std::function<void()> onDone);
    // The hop of the item pickups: collider off during it, on at its end.
    void ItemHop(engine::Vec2 charPos, float offsetX, float offsetY, float height);
    void SetColliderEnabled(bool on);
    void HideShadow();
    // Stops the pickup's own tweens (its moves and the value text's rise).
    void StopTweens();
    // Back to the pool at once.
    void ReturnToPool();
    // The level's coin value when the level director exists.
    static bool LevelCoinValue(int64_t& value);
    // Adds `amount` to the saved stock of `itemIngameType`; false (with a
    // warning) when there is no progress owner.
    bool AddToStock(int64_t amount);
    void PostUpdateItem();

private:
    engine::Vec3 maxSlotTextPos_;
    bool maxSlotTextPosKept_ = false;
};
