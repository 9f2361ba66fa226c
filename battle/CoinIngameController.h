#pragma once
// The ordinary coin (pool keys CoinIngame, and BossCoinIngame for the coins
// a boss drops). It is worth the level's coin value, paid into the battle's
// coins when a squad member touches it.
//
// Its hop keeps the collider on, so a coin can be taken in mid-air; a coin
// that meets a collider tagged "Wall" during the hop is lost (back to its
// pool, nothing paid). A coin can fly to the nearest living member
// (`SetFollow`): boss coins at once, every coin when the bonus level's time
// is up (`LevelBonusTimeup`), coins activated later in that level at their
// set-up. The target is chosen once; a coin whose target is gone stops.
//
// The collider is off after set-up: whoever places the coin switches it on
// (the hop, the flight, `EnableCollider`), so a coin taken from the pool
// for show only is never collected.
#include <any>
#include <vector>

#include "battle/SpritePickup.h"

class CoinIngameController : public SpritePickup {
public:
    static constexpr float kFollowSpeed = 50;  // units a second

    std::vector<engine::Ref<engine::GameObject>> listCharacterTarget;
    engine::Ref<engine::GameObject> followTrans;
    bool canFollowCoin = false;
    float followSpeed = kFollowSpeed;
    bool isEffectMoving = false;

    void OnFirstFrame() override;
    void OnRemove() override;
    void Tick() override;
    void OnContactBegin(engine::Collider& other) override;

    void SetupStart() override;
    // The coin hop; no hop while the coin is already flying to a member.
    void EffectMoveItem(engine::Vec2 charPos) override;
    void CollectPrivate() override;
    // Flies to the nearest living squad member.
    void SetFollow() override;
    // The nearest of `transforms` in three dimensions; the first of equally
    // near ones; null for an empty list (destroyed entries are skipped).
    engine::GameObject* GetClosestEnemy(const std::vector<engine::Ref<engine::GameObject>>& transforms) const;
    // One step of the flight (from Tick).
    void FollowTrans();
    void SetCoinValue(int64_t value) { valueCollect = value; }

protected:
    void CollectBy(CharacterZombieBase& member) override;

private:
    void OnLevelBonusTimeup(engine::Component* sender, const std::any& param);
    void LoseHop();
    bool listening_ = false;
};
