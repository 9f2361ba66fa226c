/*
 * Runs a zombie that wanders instead of chasing and reacts to the battle's outcome. OnCreate and
 * OnRemove bracket its subscriptions through ListenOwn. While it is alive, the Win, Lose and
 * PlayerRevive handlers choose its next movement or reset its state. Killing it leads to a coin
 * burst drawn by chance and to a short fade that hands the object back to its pool.
 */
#include "combat/ZombieCoinController.h"

#include "combat/CharacterAnimationController.h"
#include "combat/CharacterState.h"
#include "combat/DroppedPickup.h"
#include "engine/Random.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"

void ZombieCoinController::OnCreate() {
    if (mainSkeleton) scaleValue = mainSkeleton->transform().localScale().x;
    ListenOwn(true);
}

void ZombieCoinController::OnRemove() { ListenOwn(false); }

void ZombieCoinController::ListenOwn(bool add) {
    // The flag makes repeated calls harmless: a second add would otherwise register each handler
    // twice, and a remove without an add would look for handlers that are not there.
    if (add == listeningOwn_) return;
    // Its own handlers, registered under its own type's identity.
    const EventCallback win(this, "ZombieCoinController.Win", [this](engine::Component* s, const std::any& p) { OnWin(s, p); });
    const EventCallback lose(this, "ZombieCoinController.Lose", [this](engine::Component* s, const std::any& p) { OnLose(s, p); });
    const EventCallback revive(this, "ZombieCoinController.PlayerRevive",
                               [this](engine::Component* s, const std::any& p) { OnPlayerRevive(s, p); });
    // Both branches use callbacks built with the same owner and names, so a change to a name must
    // reach registration and removal alike.
    if (add) {
        EventDispatcher::RegisterListener(EventID::Win, win);
        EventDispatcher::RegisterListener(EventID::Lose, lose);
        EventDispatcher::RegisterListener(EventID::PlayerRevive, revive);
    } else {
        EventDispatcher::RemoveListener(EventID::Win, win);
        EventDispatcher::RemoveListener(EventID::Lose, lose);
        EventDispatcher::RemoveListener(EventID::PlayerRevive, revive);
    }
    listeningOwn_ = add;
}

void ZombieCoinController::OnWin(engine::Component*, const std::any&) {
    if (!isDead) SetMoveToGroundSpawn();
}

void ZombieCoinController::OnLose(engine::Component*, const std::any&) {
    if (!isDead) SetMoveRandom();
}

void ZombieCoinController::OnPlayerRevive(engine::Component*, const std::any&) {
    if (!isDead) InitZombiePrivate();
}

void ZombieCoinController::InitZombie() {
    ZombieBase::InitZombie();
    // These settings come after the base set-up so that they override whatever targeting it
    // started; wandering begins last, with the speed already set.
    canFindPlayer = false;
    SetFollowPlayer(false);
    if (aiPath) aiPath->SetMaxSpeed(speedMove);
    SetMoveRandom();
}

void ZombieCoinController::Attack() {
    ZombieBase::Attack();
    PlaySound("CoinZombieAttack");
    PlayMeleeAnimation("attack", [this] { ResumeAfterAttack(); });
}

void ZombieCoinController::SpawnCoinDead() {
    if (isIdleZombieInHome || !hasInfo) return;
    // A draw above the limit ends the call with neither blast nor coins. A coinPercentage of 100
    // gives a limit of 1.
    if (engine::Random::Value() > info.coinPercentage / 100) return;
    if (PoolingManager::Exists()) {
        PoolingManager* pools = PoolingManager::Instance();
        const engine::Vec3 at = transform().position();
        if (engine::GameObject* blast = pools->GetObject(NamePrefabPool::CoinBlast, engine::Vec3{at.x, at.y + 1, 0}))
            pools->DisableObject(blast, 2);
    }
    SpawnCoin(2, 5);
}

void ZombieCoinController::SpawnCoin(int min, int max) {
    if (isIdleZombieInHome) return;
    // The upper bound is excluded, so SpawnCoin(2, 5) yields 2, 3 or 4 coins.
    const int count = engine::Random::Range(min, max);
    for (int i = 0; i < count; ++i) {
        DroppedPickup* coin = TakePickup(NamePrefabPool::CoinIngame, transform().position());
        // A pool that yields nothing ends the whole burst; coins already taken still fly.
        if (!coin) return;
        coin->EffectMoveItem(Position2D());
    }
}

void ZombieCoinController::ActionDeadPrivate() {
    PlayAnimation(CharacterState::Idle, false, 1);
    if (characterAnimationControl) characterAnimationControl->SetFadeOpacity(0);
    FadeShadowThen(0, [this] { ReturnToPool(0); });
    PlaySound("ZombieDie");
    ReportDeathToRoom();
}
