/*
 * Runs one throw of a pooled area from start to finish. Throw closes the area and drops a ball on
 * it, Land opens the trigger when the ball arrives, and the EndArea sequence closes it again and
 * sends it back to the pool. Contacts are filtered down to zombies and passed to the derived
 * area's hooks. isMagnet gates entering and staying, but not leaving.
 */
#include "battle/ItemAreaControllerBase.h"

#include "combat/CharacterAudioController.h"
#include "combat/ZombieBase.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "framework/audio/AudioManager.h"
#include "framework/pool/PoolingManager.h"

// Collider and effect must be wired before creation; SetOpen skips whichever is missing, and that
// part would then not be closed.
void ItemAreaControllerBase::OnCreate() { SetOpen(false); }

// The radius is copied to the collider just once, so a later change of the field does not resize
// the trigger.
void ItemAreaControllerBase::OnFirstFrame() {
    if (engine::CircleCollider* c = myCollider.get()) c->SetRadius(radius);
}

void ItemAreaControllerBase::SetOpen(bool open) {
    if (engine::CircleCollider* c = myCollider.get()) c->SetEnabled(open);
    if (engine::ParticleSystem* fx = Effect()) {
        if (open)
            fx->Play(true);
        else
            fx->Stop(true);
    }
}

void ItemAreaControllerBase::Throw() {
    // An ending sequence left over from an earlier throw would otherwise close the new area too
    // early.
    StopSequence("EndBlackHole");
    isMagnet = false;
    SetOpen(false);
    const engine::Vec3 at = transform().position();
    engine::GameObject* ball = nullptr;
    if (PoolingManager::Exists()) {
        const engine::Vec3 from{at.x + engine::Random::Range(-kThrowSpread, kThrowSpread), at.y + kThrowHeight, 0};
        ball = PoolingManager::Instance()->GetObject(BallKey(), from);
    }
    if (CharacterAudioController* audio = characterAudioController.get()) {
        audio->SetLoop(false);
        audio->ShotAudioClip("ThrowItem");
    }
    if (!ball) {
        // Without a ball to throw the area still opens where it is.
        Land();
        return;
    }
    ball_ = ball;
    engine::Ref<ItemAreaControllerBase> self(this);
    // Speed-based, so flight time follows distance: on one plane, a ball starting straight above
    // covers 20 units in about 0.67 s, one starting 10 to the side about 22.4 units in 0.75 s.
    engine::DoMove(ball->transform(), at, kThrowSpeed)
        ->SetSpeedBased()
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([self] {
            // An area hidden or destroyed during the flight must not open.
            if (self && self->gameObject().activeInHierarchy()) self->Land();
        });
}

void ItemAreaControllerBase::Land() {
    OnLanding();
    if (engine::GameObject* ball = ball_.get()) ball->SetActive(false);
    ball_ = nullptr;
    if (PoolingManager::Exists()) {
        PoolingManager* pools = PoolingManager::Instance();
        if (engine::GameObject* burst = pools->GetObject(BurstKey(), transform().position()))
            pools->DisableObject(burst, kBurstTime);
    }
    // Set before the trigger opens, because contacts that begin while it is false are ignored.
    isMagnet = true;
    SetOpen(true);
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("ItemThrowBreak");
    StartSequence("EndBlackHole", EndArea());
}

// With an active time of 5 s, the area closes at 5 s, falls silent at 5.5 s and is due back in the
// pool at 8.5 s.
engine::Sequence ItemAreaControllerBase::EndArea() {
    if (CharacterAudioController* audio = characterAudioController.get()) {
        audio->SetLoop(true);
        audio->ShotAudioClip(ActiveSound());
    }
    co_await engine::Wait::Seconds(TimeActive());
    // Switching the trigger off ends the contacts: the zombies inside are let go.
    SetOpen(false);
    co_await engine::Wait::Seconds(kCloseTime);
    if (CharacterAudioController* audio = characterAudioController.get()) audio->StopAudioClip();
    isMagnet = false;
    if (PoolingManager::Exists()) PoolingManager::Instance()->DisableObject(&gameObject(), kReturnTime);
}

ZombieBase* ItemAreaControllerBase::ZombieOf(engine::Collider& other) const {
    engine::GameObject& go = other.gameObject();
    return go.CompareTag("Enemy") ? go.GetComponent<ZombieBase>() : nullptr;
}

void ItemAreaControllerBase::OnContactBegin(engine::Collider& other) {
    if (!isMagnet) return;
    if (ZombieBase* zombie = ZombieOf(other)) ZombieEnter(*zombie);
}

void ItemAreaControllerBase::OnContactStay(engine::Collider& other) {
    if (!isMagnet) return;
    if (ZombieBase* zombie = ZombieOf(other)) ZombieStay(*zombie);
}

void ItemAreaControllerBase::OnContactEnd(engine::Collider& other) {
    // Not tied to isMagnet: the switch-off that ends the contacts comes while
    // it is still set, and a zombie must never stay held.
    if (ZombieBase* zombie = ZombieOf(other)) ZombieLeave(*zombie);
}
