/*
 * Carries a pickup from appearing to leaving: it may hop to a landing spot, waits for a player to
 * touch it, then rises and switches itself off. OnContactBegin accepts one collector and calls
 * CollectBy, which derived pickups can extend around Collect. Tweens drive all movement, and
 * hiding the object stops them and restores the label, so a pooled object can be shown again.
 * Stock changes and the UpdateItem event are separate helpers that derived pickups call.
 */
#include "battle/ItemIngameControllerBase.h"

#include <utility>

#include "battle/PhaseManager.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/physics/Collider.h"
#include "framework/audio/VibrationManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/text/AbbrevationUtility.h"

void ItemIngameControllerBase::OnShow() {
    SetupStart();
    if (shadowFakeObj) shadowFakeObj->SetActive(true);
}

void ItemIngameControllerBase::OnHide() {
    StopTweens();
    // Covers a "MAX SLOT" rise cut short by hiding: the label returns to its saved place, or the
    // next use would start with it raised.
    if (maxSlotTextPosKept_ && valueText) valueText->transform().SetLocalPosition(maxSlotTextPos_);
    maxSlotTextPosKept_ = false;
    stillMovingMaxSlot = false;
}

void ItemIngameControllerBase::OnContactBegin(engine::Collider& other) {
    if (hasCollect) return;
    CharacterZombieBase* member = CollectorOf(other);
    if (!member) return;
    // Set before collecting, so a second member touching the same pickup gets nothing.
    hasCollect = true;
    // Has to precede CollectBy: it reads activeValueCoinCollectText, which Collect sets back to
    // true at its end.
    SetOrderLayer(kLayerCollected);
    CollectBy(*member);
}

CharacterZombieBase* ItemIngameControllerBase::CollectorOf(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return nullptr;
    return other.gameObject().GetComponent<CharacterZombieBase>();
}

void ItemIngameControllerBase::CollectBy(CharacterZombieBase&) { Collect(); }

void ItemIngameControllerBase::SetOrderLayer(const std::string& layerName) {
    if (valueText && activeValueCoinCollectText) valueText->SetSortingLayerName(layerName);
}

// The base version ignores the position and just makes the pickup untouchable; pickups that hop
// override it.
void ItemIngameControllerBase::EffectMoveItem(engine::Vec2) { SetColliderEnabled(false); }

void ItemIngameControllerBase::Collect() {
    HideShadow();
    SetColliderEnabled(false);
    if (valueText && activeValueCoinCollectText) {
        valueText->SetText(AbbrevationUtility::AbbreviateNumber(valueCollect));
        ActiveDisplayValueText(true);
    }
    // A hop still running would fight the rise over the same transform, and its completion would
    // switch the collider back on.
    StopTweens();
    engine::Transform& t = transform();
    const engine::Ref<ItemIngameControllerBase> self(this);
    engine::Tweens()
        .MoveY(t, t.position().y + kRiseHeight, kRiseTime)
        ->SetEase(engine::Ease::InOutQuad)
        ->OnComplete([self] {
            if (ItemIngameControllerBase* pickup = self.get()) {
                pickup->ActiveDisplayValueText(false);
                pickup->ReturnToPool();
            }
        });
    // The reward step runs at once, not when the rise ends, so hiding the pickup midway does not
    // lose it.
    CollectPrivate();
    // Both flags go back to true after use, so a SetActiveValueCollect call affects one collect.
    activeValueCoinCollectText = true;
    setValueItem = true;
    if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
}

void ItemIngameControllerBase::ActiveDisplayValueText(bool active) {
    if (valueText) valueText->gameObject().SetActive(active);
}

void ItemIngameControllerBase::SetActiveValueCollect(bool setValue, bool activeValueText) {
    setValueItem = setValue;
    activeValueCoinCollectText = activeValueText;
}

void ItemIngameControllerBase::EnableCollider() { SetColliderEnabled(true); }

void ItemIngameControllerBase::ActiveMaxSlotValueText() {
    // A repeat call during the rise would save the raised position as the label's home.
    if (stillMovingMaxSlot || !valueText) return;
    engine::WorldText* text = valueText.get();
    text->SetText("MAX SLOT");
    ActiveDisplayValueText(true);
    stillMovingMaxSlot = true;
    engine::Transform& t = text->transform();
    maxSlotTextPos_ = t.localPosition();
    maxSlotTextPosKept_ = true;
    const engine::Ref<ItemIngameControllerBase> self(this);
    // The end is local height 1, not 1 above the start. The completion hides the label before
    // moving it back, so the jump down is not seen.
    engine::Tweens().LocalMoveY(t, 1, kMaxSlotRiseTime)->OnComplete([self] {
        ItemIngameControllerBase* pickup = self.get();
        if (!pickup) return;
        pickup->stillMovingMaxSlot = false;
        pickup->ActiveDisplayValueText(false);
        if (pickup->valueText) pickup->valueText->transform().SetLocalPosition(pickup->maxSlotTextPos_);
        pickup->maxSlotTextPosKept_ = false;
    });
}

// Lands at a random point around charPos: for (2, 3) with offsets 1 and 0.5, x falls between 1 and
// 3 and y between 2.5 and 3.5. Depth is kept. Earlier tweens are stopped first, so one hop
// replaces another.
void ItemIngameControllerBase::Hop(engine::Vec2 charPos, float offsetX, float offsetY, float height,
                                   std::function<void()> onDone) {
    const float dx = engine::Random::Range(-offsetX, offsetX);
    const float dy = engine::Random::Range(-offsetY, offsetY);
    engine::Transform& t = transform();
    const engine::Vec3 end{charPos.x + dx, charPos.y + dy, t.position().z};
    StopTweens();
    engine::Tweens().Jump(t, end, height, 1, kHopTime)->SetEase(engine::Ease::Linear)->OnComplete(std::move(onDone));
}

void ItemIngameControllerBase::ItemHop(engine::Vec2 charPos, float offsetX, float offsetY, float height) {
    SetColliderEnabled(false);
    const engine::Ref<ItemIngameControllerBase> self(this);
    Hop(charPos, offsetX, offsetY, height, [self] {
        if (ItemIngameControllerBase* pickup = self.get()) pickup->SetColliderEnabled(true);
    });
}

void ItemIngameControllerBase::SetColliderEnabled(bool on) {
    if (myCollider) myCollider->SetEnabled(on);
}

void ItemIngameControllerBase::HideShadow() {
    if (shadowFakeObj) shadowFakeObj->SetActive(false);
}

// The pickup and its label are animated through separate transforms, so each has to be stopped by
// itself.
void ItemIngameControllerBase::StopTweens() {
    engine::Tweens().Kill(transform());
    if (valueText) engine::Tweens().Kill(valueText->transform());
}

void ItemIngameControllerBase::ReturnToPool() { gameObject().SetActive(false); }

// On false, value is left untouched, so the caller's own default stays in place.
bool ItemIngameControllerBase::LevelCoinValue(int64_t& value) {
    if (!PhaseManager::Exists()) return false;
    value = PhaseManager::Instance()->CoinPerLevel();
    return true;
}

// False means nothing was stored. No event is posted here; callers that want the item buttons
// refreshed also call PostUpdateItem.
bool ItemIngameControllerBase::AddToStock(int64_t amount) {
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Warning("Pickup '" + name() + "': no progress owner, the item stock is not changed");
        return false;
    }
    data->SetAmountItemIngame(itemIngameType, amount);
    return true;
}

void ItemIngameControllerBase::PostUpdateItem() { EventDispatcherExtension::PostEvent(this, EventID::UpdateItem); }
