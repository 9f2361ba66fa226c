/*
 * Runs a pooled zombie's life from spawn through chase, wandering, damage and debuffs to death,
 * drops and its return to the pool. SpawInRoom wipes the last life and plays the spawn animation,
 * InitZombie makes the zombie mobile and hittable, and SetupStatsData fills its stats from a table
 * row. PhysicsTick then picks one movement mode from isMoveToGroundSpawn, isFollowPlayer and
 * moveRandom, in that order, while Tick drives the run animation and the debuffs. Timed steps run
 * as named delayed calls and sequences, so spawn and death cancel them before anything else may
 * rely on the new state. DamageStep leads to Dead, which hands over to ActionDeadPrivate for the
 * room report and the pool.
 */
#include "combat/ZombieBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/Buff.h"
#include "combat/CanvasCharacterController.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterAudioController.h"
#include "combat/CharacterState.h"
#include "combat/CharacterZombieBase.h"
#include "combat/DroppedPickup.h"
#include "combat/PartBodyCharacterController.h"
#include "combat/DynamiteController.h"
#include "combat/ZombieAttackCollider.h"
#include "combat/ZombieBattleState.h"
#include "combat/ZombieRoom.h"
#include "data/AchivementController.h"
#include "engine/Nearest.h"
#include "engine/Clock.h"
#include "engine/DelayedCalls.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/pathfinding/DestinationSetter.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/audio/VibrationManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "framework/util/Utils.h"

namespace {

// Keys for the delayed calls and sequences. A step that has to stop another uses the same key, as
// SetMoveToGroundSpawn does to stop a pending wander start.
constexpr const char* kDelayFollowPlayer = "DelayFollowPlayer";
constexpr const char* kClearAllDebuff = "ClearAllDebuff";
constexpr const char* kWaitTimeSlowdown = "WaitTimeSlowdown";
constexpr const char* kSetCanAimStay = "SetCanAimStay";
constexpr const char* kWaitMoveRandom = "WaitMoveRandom";
constexpr const char* kWaitMoveToGroundSpawn = "WaitMoveToGroundSpawn";
constexpr const char* kFadeShadow = "FadeShadow";
constexpr const char* kPush = "PushHit";
// With a direction of length 1, a push covers 0.5 units at 5 units per second and so takes about
// 0.1 s.
constexpr float kPushDistance = 0.5f;
constexpr float kPushSpeed = 5;
constexpr float kWanderRadius = 20;

std::string ZombieName(const ZombieBase& z) {
    return std::string(ToString(z.type)) + " zombie '" + z.gameObject().name() + "'";
}

}  // namespace

// Two levels share a skin: level 2 or lower gives 0, level 5 gives 2, level 8 gives 3, and level 9
// and up stay at 4.
int ZombieBase::SkinIdForLevel(int level) {
    if (level <= 2) return 0;
    if (level <= 4) return 1;
    if (level <= 6) return 2;
    if (level <= 8) return 3;
    return 4;
}

engine::SkeletonRenderer* ZombieBase::mainSkeletonMesh() const {
    return mainSkeleton ? &mainSkeleton->renderer : nullptr;
}

// --- Creation and listeners ---------------------------------------------------

void ZombieBase::OnCreate() {
    // SetScale later writes this value with a sign for the facing, so it has to be read before the
    // zombie has been turned.
    if (mainSkeleton) scaleValue = mainSkeleton->transform().localScale().x;
    ListenBase(true);
}

void ZombieBase::OnRemove() { ListenBase(false); }

void ZombieBase::ListenBase(bool add) {
    // Repeated calls with the same value do nothing, so a listener is not registered twice.
    // Removal passes newly built callbacks, so the dispatcher has to match them by object and
    // method.
    if (add == listeningBase_) return;
    const EventCallback win(this, &ZombieBase::OnWin);
    const EventCallback lose(this, &ZombieBase::OnLose);
    const EventCallback revive(this, &ZombieBase::OnPlayerRevive);
    if (add) {
        EventDispatcher::RegisterListener(EventID::Win, win);
        EventDispatcher::RegisterListener(EventID::Lose, lose);
        EventDispatcher::RegisterListener(EventID::PlayerRevive, revive);
    } else {
        EventDispatcher::RemoveListener(EventID::Win, win);
        EventDispatcher::RemoveListener(EventID::Lose, lose);
        EventDispatcher::RemoveListener(EventID::PlayerRevive, revive);
    }
    listeningBase_ = add;
}

void ZombieBase::OnWin(engine::Component*, const std::any&) {
    if (isDead) return;
    // Must be off, or the wandering branch of PhysicsTick would find a living member and take up
    // the chase again.
    canFindPlayer = false;
    SetPlayerTrans(nullptr);  // drops the target and starts wandering
}

void ZombieBase::OnLose(engine::Component*, const std::any&) {
    if (isDead) return;
    // Unlike OnWin, this leaves canFindPlayer as it is, so the wandering zombie chases again as
    // soon as FindPlayer turns up a living member.
    SetMoveRandom();
}

void ZombieBase::OnPlayerRevive(engine::Component*, const std::any&) {
    if (isDead) return;
    // Does nothing for a zombie that is already following; for the others the next PhysicsTick
    // picks the target.
    TriggerPlayer();
    InitZombiePrivate();
}

// --- Spawn ----------------------------------------------------------------------

ZombieRoom* ZombieBase::roomController() const {
    if (!room_) return nullptr;
    // room_ is a raw pointer. When the room is a component, roomOwner_ tells whether it still
    // exists; for any other room there is no such check, so it has to outlive its use here.
    if (roomIsComponent_ && !roomOwner_.Alive()) return nullptr;
    return room_;
}

bool ZombieBase::HasBossTable() const { return zombieStatsBaseData && zombieStatsBaseData->type == ZombieType::Boss; }

void ZombieBase::SpawInRoom(ZombieRoom* room, int level, bool tutorialZombie, bool idleInHomeZombie, int wave) {
    DisableAllVFX();
    room_ = room;
    roomOwner_.Reset();
    roomIsComponent_ = false;
    // ZombieRoom is an interface that need not be a component, so the cast decides whether the
    // room's life can be followed. A null room gives null here and leaves the zombie without one.
    if (auto* component = dynamic_cast<engine::Component*>(room)) {
        roomOwner_ = component;
        roomIsComponent_ = true;
    }
    waveID = wave;
    isIdleZombieInHome = idleInHomeZombie;
    // Holds back Tick and PhysicsTick until InitZombie clears it, so the zombie neither moves nor
    // updates debuffs during its spawn animation.
    isSpawning = true;
    isPushing = false;
    // Nothing of the last life carries over: a death stops the sequences that
    // would have ended a slow or a pull, and the delayed debuff clean-up may
    // not have run before the object went back to its pool.
    engine::CancelInvoke(*this);
    StopAllSequences();
    ClearAllDebuff();
    currentPercentSlow = 0;
    isSuckIn = false;
    isFollowPlayer = false;
    moveRandom = true;
    playerTrans.Reset();
    listCharacterTarget.clear();
    if (aiDestinationSetter) aiDestinationSetter->SetTarget(nullptr);
    // Collider, aim flags and path agent stay off until InitZombie, so Hit and HitWithStay have no
    // effect while the spawn animation plays.
    if (myCollider) myCollider->SetEnabled(false);
    canAim = canAimStay = false;
    if (aiPath) aiPath->SetEnabled(false);

    SetSkeletonDataPrivate();

    // Coin zombies and zombies with a boss table keep the idSkin they already have; that same
    // value goes to the body parts below.
    if (type != ZombieType::CoinZombie && !HasBossTable()) {
        idSkin = SkinIdForLevel(level);
        SetSkin(idSkin);
    }
    if (partBodyCharacterController) partBodyCharacterController->id = idSkin;

    if (CharacterAnimationController* anim = characterAnimationControl.get()) {
        anim->ResetAnimationState();
        anim->SetOpacity(1);
    }

    CharacterAnimationController* anim = characterAnimationControl.get();
    if (anim && anim->HasAnimation(CharacterState::ZombieSpawn)) {
        // InitZombie has to wait for the end of this animation. It sets Idle first, because a
        // spawn animation that does not loop would leave the zombie without a running one.
        anim->SetAnimation(CharacterState::ZombieSpawn, false, 1, [this] {
            if (!isSpawning) return;  // a death or a new spawn came first
            if (characterAnimationControl) characterAnimationControl->SetAnimation(CharacterState::Idle, true, 1);
            InitZombie();
            WaitSkeletonSpawInRoom();
        });
    } else {
        InitZombie();
        WaitSkeletonSpawInRoom();
    }
    // Rows count from 0 and levels from 1, hence level - 1. In the branch without a spawn
    // animation InitZombie has already run with the old stats, but SetHealth sets currentHealth
    // along with health, so the zombie is at full health in either order.
    SetupStatsData(tutorialZombie, level - 1);
}

void ZombieBase::SetupStatsData(bool tutorialZombie, int level) {
    const ZombieStatsBaseData* table = zombieStatsBaseData.get();
    if (!table || table->characterStatsInfos.empty()) {
        engine::Log::Error(ZombieName(*this) + ": no stats table rows; its stats stay as they are");
        return;
    }
    const int last = table->LevelMax() - 1;
    // Keeps the row inside the table: with a last row of 9, index 14 uses row 9 and index -1 uses
    // row 0.
    const int index = std::clamp(level, 0, last);
    info = table->characterStatsInfos[static_cast<size_t>(index)];
    // Tells SpawnCoinDead that info holds a real row and its coin chance may be read.
    hasInfo = true;
    // Zombies of the tutorial and the home scene get zero damage and a fixed health, yet still
    // take speed and range from the row.
    if (tutorialZombie || isIdleZombieInHome) {
        SetDame(0);
        SetHealth(kHarmlessHealth);
    } else {
        SetDame(info.damage);
        SetHealth(info.maxHealth);
    }
    SetAttackSpeed(info.attackSpeed);
    SetZombieSpeed(info.moveSpeed);
    originalRangeCanAttackPlayer = rangeCanAttackPlayer = info.attackRange;
    SetupStatsDataPrivate();
}

void ZombieBase::InitZombie() {
    isDead = false;
    isJumping = false;
    isMoveToGroundSpawn = false;
    isRunning = false;
    isAttacking = false;
    isSuckIn = false;
    isFreeze = false;
    canFindPlayer = true;
    InitZombiePrivate();
    // Refilled before the health bar is updated, so the bar of a reused zombie starts full.
    currentHealth = health;
    if (canvasCharacterController) {
        canvasCharacterController->gameObject().SetActive(true);
        canvasCharacterController->UpdateDisplayHealth(static_cast<float>(currentHealth), static_cast<float>(health));
    }
    if (aiPath) aiPath->SetEnabled(true);
    if (aiDestinationSetter) aiDestinationSetter->SetEnabled(true);
    if (dynamicObstacleObj) dynamicObstacleObj->SetActive(true);
    if (CharacterAnimationController* anim = characterAnimationControl.get()) {
        anim->SetOpacity(1);
        anim->SetOrderLayer(0);
    }
    if (engine::SpriteRenderer* shadow = shadowFakeSpriteRender.get()) {
        // FadeShadowThen fades out under the same key. A fade still running from the last life
        // would otherwise write its alpha against this one.
        StopSequence(kFadeShadow);
        shadow->SetEnabled(true);
        shadow->gameObject().SetActive(true);
        shadow->transform().SetLocalPosition({0, 0, 0});
        if (gameObject().activeInHierarchy()) {
            // Object and shadow are passed as parameters, not captured: parameters are kept in the
            // coroutine's frame, while captures would die with the temporary lambda at the end of
            // this statement.
            StartSequence(kFadeShadow, [](ZombieBase* self, engine::SpriteRenderer* s) -> engine::Sequence {
                // Full opacity in 0.1 s.
                const float from = s->color().a;
                const engine::Clock& clock = self->gameObject().world().engine().clock();
                const double start = clock.time();
                for (;;) {
                    const float t = std::min(1.0f, static_cast<float>((clock.time() - start) / 0.1));
                    // Blends from the alpha found at the start: from 0.2, half way at 0.05 s, it
                    // writes 0.6.
                    s->SetAlpha(from + (1 - from) * t);
                    if (t >= 1) break;
                    co_await engine::Wait::NextFrame();
                }
            }(this, shadow));
        } else {
            shadow->SetAlpha(1);
        }
    }
    if (myCollider) myCollider->SetEnabled(true);
    isSpawning = false;
    canAim = canAimStay = true;
    // TriggerPlayer returns at once for a dead zombie, so isDead has to be false by now; it was
    // cleared at the top.
    TriggerPlayer();
    DisableAllVFX();
}

void ZombieBase::InitZombiePrivate() {
    isJumping = false;
    isAttacking = false;
}

void ZombieBase::WaitSkeletonSpawInRoom() {
    // InitZombie has just switched following on. For a zombie without a living room, SetMoveRandom
    // turns that into wandering, from the next frame on.
    if (!roomController() && !isIdleZombieInHome) {
        SetMoveRandom();
        return;
    }
    moveRandom = false;
    SetFollowPlayer(true);
}

engine::Sequence ZombieBase::WaitEnableColliderSpawn() {
    float duration = 0;
    if (characterAnimationControl) duration = characterAnimationControl->GetTimeDurationAnimation(CharacterState::ZombieSpawn);
    // Timed counterpart of the completion callback in SpawInRoom: a spawn animation of 1.3 s gives
    // a wait of 1.5 s, and without a controller the wait is 0.2 s.
    co_await engine::Wait::Seconds(duration + 0.2);
    InitZombie();
    WaitSkeletonSpawInRoom();
}

void ZombieBase::SetSkin(int id) {
    if (characterAnimationControl) characterAnimationControl->SetSkin("Z" + std::to_string(id));
}

void ZombieBase::SetSortingLayer(const std::string& name) {
    if (characterAnimationControl) characterAnimationControl->SetSortingLayer(name);
}

void ZombieBase::DisableAllVFX() {
    // Has to come before the Stop, or a flame that now burns under another zombie would be put
    // out.
    DropLentFlame();
    if (flameDebuffVfx) flameDebuffVfx->Stop(true);
}

void ZombieBase::DropLentFlame() {
    // The flame rides under the zombie; while the zombie sits in its pool the
    // flame's pool counts it free and may hand it to another zombie. Once it
    // is no longer ours it is not touched again; a new one is taken instead.
    if (flameDebuffVfx && flameDebuffVfx->transform().parent() != &transform()) flameDebuffVfx.Reset();
}

void ZombieBase::SetupReference() {
    characterAnimationControl = GetComponent<CharacterAnimationController>();
    myCollider = GetComponent<engine::CapsuleCollider>();
    myRigidbody = GetComponent<engine::PhysicsBody>();
    aiPath = GetComponent<engine::PathAgent>();
    aiDestinationSetter = GetComponent<engine::DestinationSetter>();
    // The child names are the contract with the object template. Renaming a child there leaves its
    // reference empty, and the methods here then skip that part without an error.
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& go = child->gameObject();
        const std::string& n = go.name();
        if (n == "MainSkeleton") {
            mainSkeleton = go.GetComponent<engine::SkeletonAnimation>();
        } else if (n == "Shadow") {
            shadowFakeSpriteRender = go.GetComponent<engine::SpriteRenderer>();
        } else if (n == "CanvasCharacter") {
            canvasCharacterController = go.GetComponent<CanvasCharacterController>();
        } else if (n == "CharacterAudioSource") {
            characterAudioControl = go.GetComponent<CharacterAudioController>();
        } else if (n == "DynamicObstacle") {
            dynamicObstacleObj = &go;
        }
    }
    if (characterAnimationControl && mainSkeleton) {
        characterAnimationControl->characterSkeleton = mainSkeleton;
        characterAnimationControl->meshSkeleton = mainSkeleton;
    }
}

// --- Per-frame work -------------------------------------------------------------

void ZombieBase::Tick() {
    if (isDead || isSpawning) return;
    SetAnimationMove();
    HandleDebuffs();
}

void ZombieBase::PhysicsTick() {
    if (isDead || isSpawning) return;
    // Walking to the hole overrides both other modes: no target is sought, and coming within 1
    // unit counts as arrival.
    if (isMoveToGroundSpawn) {
        if (posGroundSpawn) {
            const engine::Vec2 hole = posGroundSpawn->transform().position().xy();
            if ((hole - Position2D()).Length() <= 1) SetUpCompletedMoveGroundSpawn();
        }
        return;
    }
    if (isFollowPlayer) {
        // The nearest member is looked up anew in each step, so the target can change during a
        // chase. FindPlayer or an attack may switch isFollowPlayer off, and the two checks after
        // it then do nothing.
        FindPlayer();
        CheckEnemyFollowPlayer();
        CheckScaleWithFollow();
        return;
    }
    if (moveRandom) {
        engine::PathAgent* agent = aiPath.get();
        if (!agent || !agent->canMove() || !agent->isActiveAndEnabled()) return;
        // While a path is being computed no new point is chosen, since that would replace the
        // request before it could be answered.
        if (agent->pathPending()) {
            SetScale(agent->velocity().x);
        } else if (agent->reachedEndOfPath() || !agent->hasPath()) {
            agent->SetDestination(PickRandomPoint());
            agent->SearchPath();
        } else {
            SetScale(agent->velocity().x);
        }
        if (canFindPlayer) {
            FindPlayer();
            // Setting the flag alone is enough: the agent can already move, as tested above, and
            // FindPlayer has given the destination setter its target.
            if (playerTrans) isFollowPlayer = true;
        }
    }
}

engine::Vec3 ZombieBase::PickRandomPoint() {
    const engine::Vec3 from = aiPath ? aiPath->transform().position() : transform().position();
    // The point lies anywhere within kWanderRadius, so walks differ in length; starting at x = 5
    // it falls between x = -15 and x = 25.
    const engine::Vec3 offset = engine::Random::InsideUnitSphere() * kWanderRadius;
    return from + offset;
}

// Also switches the agent's movement. Turning following off therefore stops the zombie, and code
// that wants it to walk elsewhere must call SetAIPath(true) afterwards.
void ZombieBase::SetFollowPlayer(bool value) {
    isFollowPlayer = value;
    if (aiPath) aiPath->SetCanMove(value);
}

void ZombieBase::FindPlayer() {
    listCharacterTarget.clear();
    // A running battle supplies the living members itself. Otherwise the world is searched, and
    // dead or inactive members are left out.
    if (IZombieBattleState* battle = IZombieBattleState::Current()) {
        for (engine::GameObject* go : battle->AliveMemberObjects())
            if (go) listCharacterTarget.emplace_back(go);
    } else {
        // No battle: the living members of this world, in creation order.
        for (CharacterZombieBase* member : gameObject().world().FindObjectsOfType<CharacterZombieBase>())
            if (!member->isDead && member->gameObject().activeInHierarchy())
                listCharacterTarget.emplace_back(&member->gameObject());
    }
    // An empty list passes null on, which ends the chase and starts wandering.
    SetPlayerTrans(listCharacterTarget.empty() ? nullptr : GetClosestEnemy(listCharacterTarget));
}

void ZombieBase::SetPlayerTrans(engine::GameObject* trans) {
    // The destination setter is kept in step with playerTrans, so the agent walks to the same
    // object that the range checks measure against.
    if (aiDestinationSetter) aiDestinationSetter->SetTarget(trans ? &trans->transform() : nullptr);
    playerTrans = trans;
    if (!trans) {
        isFollowPlayer = false;
        SetMoveRandom();
    }
}

engine::GameObject* ZombieBase::GetClosestEnemy(const std::vector<engine::Ref<engine::GameObject>>& enemies) const {
    return engine::NearestTo(transform().position(), enemies);
}

void ZombieBase::CheckEnemyFollowPlayer() {
    if (!playerTrans || !isFollowPlayer) return;
    const engine::Vec2 target = playerTrans->transform().position().xy();
    const engine::Vec2 own = Position2D();
    const float d = (target - own).Length();
    const float dy = std::fabs(own.y - target.y);
    // Height counts separately from distance. With a range of 3, a member 2 to the side and 1.5
    // above is 2.5 away but gets no blow, so the zombie keeps walking until it is nearly level.
    if (d <= rangeCanAttackPlayer && dy <= 1) {
        Attack();
        return;
    }
    // Tried only when the blow was out of reach, and without a height limit, so a leaper can
    // spring at a member above or below it.
    if (type == ZombieType::JumpZombie && d <= rangeCanJumpPlayer) JumpToPlayer();
}

void ZombieBase::CheckScaleWithFollow() {
    if (isFollowPlayer && playerTrans) SetScale(playerTrans->transform().position().x - transform().position().x);
}

// The argument is a direction, not a scale: a velocity or an x difference of which only the sign
// counts. With scaleValue 0.8, -3 gives an x scale of -0.8; zero keeps the present facing.
void ZombieBase::SetScale(float posX) {
    if (!mainSkeleton || posX == 0) return;
    const float x = posX > 0 ? scaleValue : -scaleValue;
    mainSkeleton->transform().SetLocalScale({x, scaleValue, 0});
}

void ZombieBase::FaceTarget() {
    if (playerTrans) SetScale(playerTrans->transform().position().x - transform().position().x);
}

void ZombieBase::SetAnimationMove() {
    engine::PathAgent* agent = aiPath.get();
    // With movement off, as in an attack, push or pull, the animation is left alone; otherwise the
    // standing zombie would fall back to Idle in the middle of its blow.
    if (!agent || !agent->canMove()) return;
    CharacterAnimationController* anim = characterAnimationControl.get();
    const engine::Vec2 v = agent->velocity();
    const bool still = std::fabs(v.x) < 0.1f && std::fabs(v.y) < 0.1f;
    if (still) {
        // isRunning remembers which animation was set, so Idle and the run are started on a change
        // and not restarted each frame.
        if (isRunning) {
            isRunning = false;
            if (anim) anim->SetAnimation(CharacterState::Idle, true, 1);
        }
    } else if (!isRunning) {
        isRunning = true;
        // The run plays faster for a faster zombie, within limits: a product of 1.5 is used as it
        // is, 0.4 becomes 1 and 3 becomes 2.
        const float pace = std::clamp(currentSpeedMove * valueCoreMoveSpeedAnim, 1.0f, 2.0f);
        if (anim) anim->SetAnimation(CharacterState::ZombieRun, true, pace);
    }
}

void ZombieBase::Attack() {
    FaceTarget();
    isRunning = false;
    // Holds back WaitMoveRandom and WaitMoveToGroundSpawn until the attack is over.
    // ResumeAfterAttack does not clear it, so whoever ends the attack has to.
    isAttacking = true;
    SetFollowPlayer(false);
}

void ZombieBase::JumpToPlayer() {
    if (!playerTrans) return;
    isRunning = false;
    isJumping = true;
    SetFollowPlayer(false);
    FaceTarget();
}

void ZombieBase::DelayFollowPlayer() {
    // The target may have gone during the pause after the attack; the zombie then wanders instead.
    if (playerTrans)
        SetFollowPlayer(true);
    else
        SetMoveRandom();
}

void ZombieBase::ResumeAfterAttack() {
    if (isDead) return;
    if (characterAnimationControl) {
        characterAnimationControl->ResetAnimationState();
        characterAnimationControl->SetAnimation(CharacterState::Idle, true, 1);
    }
    // The zombie stands for 0.2 s before it walks again. Dead cancels delayed calls, so a zombie
    // killed in this pause does not start moving.
    engine::Invoke(*this, kDelayFollowPlayer, 0.2, [this] { DelayFollowPlayer(); });
}

void ZombieBase::TriggerPlayer() {
    if (isDead || isFollowPlayer) return;
    moveRandom = false;
    SetFollowPlayer(true);
}

float ZombieBase::GetDistance(engine::Vec2 pos) const {
    // Measures from half a unit above the zombie's position, so a point at (3, 0.5) is 3 away from
    // a zombie at (0, 0).
    const engine::Vec2 own = Position2D() + engine::Vec2{0, 0.5f};
    return (pos - own).Length();
}

engine::Vec2 ZombieBase::Position2D() const { return transform().position().xy(); }

// --- Wandering and the hole -----------------------------------------------------

void ZombieBase::SetAIPath(bool value) {
    if (aiPath) aiPath->SetCanMove(value);
}

void ZombieBase::SetMoveRandom(bool) {
    if (!gameObject().activeInHierarchy()) return;
    // FindPlayer can ask for this again in each physics step while nobody is alive. Stopping the
    // earlier request leaves one pending start instead of a growing pile.
    StopSequence(kWaitMoveRandom);
    StartSequence(kWaitMoveRandom, WaitMoveRandom());
}

engine::Sequence ZombieBase::WaitMoveRandom() {
    // Never in the frame it was asked: the first movement after a spawn,
    // which runs right after, is then overridden.
    co_await engine::Wait::NextFrame();
    co_await engine::Wait::Until([this] { return !isAttacking; });
    // This also stops the agent, so SetAIPath(true) has to come after it; in the other order the
    // zombie would stand still.
    SetFollowPlayer(false);
    if (aiDestinationSetter) aiDestinationSetter->SetTarget(nullptr);
    moveRandom = true;
    SetAIPath(true);
}

void ZombieBase::SetMoveToGroundSpawn() {
    if (!posGroundSpawn) return;
    // Together with the dropped target this keeps the zombie from turning back to a member on its
    // way to the hole.
    canFindPlayer = false;
    playerTrans.Reset();
    if (aiDestinationSetter) aiDestinationSetter->SetTarget(nullptr);
    if (!gameObject().activeInHierarchy()) return;
    // A wander start still pending would clear the destination set by WaitMoveToGroundSpawn.
    StopSequence(kWaitMoveRandom);
    StartSequence(kWaitMoveToGroundSpawn, WaitMoveToGroundSpawn());
}

engine::Sequence ZombieBase::WaitMoveToGroundSpawn() {
    // Never in the frame it was asked: the first movement after a spawn,
    // which runs right after, is then overridden.
    co_await engine::Wait::NextFrame();
    co_await engine::Wait::Until([this] { return !isAttacking; });
    // Set only after a running attack has ended, because from here on PhysicsTick tests nothing
    // but the arrival.
    isMoveToGroundSpawn = true;
    SetFollowPlayer(false);
    if (aiDestinationSetter && posGroundSpawn) aiDestinationSetter->SetTarget(&posGroundSpawn->transform());
    moveRandom = true;
    SetAIPath(true);
}

// Shuts the zombie down much as Dead does, but with no blood, coins, room report or achievement:
// it leaves the field without counting as killed.
void ZombieBase::SetUpCompletedMoveGroundSpawn() {
    engine::CancelInvoke(*this);
    StopAllSequences();
    // Marks the zombie as gone for the hits, debuffs and events that test isDead, although nothing
    // killed it.
    isDead = true;
    if (aiPath) aiPath->SetEnabled(false);
    if (aiDestinationSetter) aiDestinationSetter->SetEnabled(false);
    if (dynamicObstacleObj) dynamicObstacleObj->SetActive(false);
    if (canvasCharacterController) canvasCharacterController->gameObject().SetActive(false);
    SetVelocityRigidBody({0, 0});
    if (myCollider) myCollider->SetEnabled(false);
    isRunning = false;
    engine::Invoke(*this, kClearAllDebuff, 0.5, [this] { ClearAllDebuff(); });
    DisableAllVFX();
    if (CharacterAnimationController* anim = characterAnimationControl.get()) {
        anim->SetAnimation(CharacterState::Idle, true, 1);
        anim->SetFadeOpacity(0);
        anim->SetOrderLayer(0);
    }
    // The shadow takes 1 s to fade, so the debuff clean-up due after 0.5 s runs before the object
    // goes back to its pool.
    FadeShadowThen(0, [this] { ReturnToPool(0); });
}

// --- Damage, push, slow, pull -----------------------------------------------

void ZombieBase::Hit(int64_t value, bool) {
    if (isDead || !canAim) return;
    DamageStep(value);
}

void ZombieBase::HitWithStay(int value, bool) {
    if (isDead || !canAimStay) return;
    // Starts the pause before the damage. DamageStep may kill the zombie, and Dead then stops this
    // sequence with the others; started afterwards it would run on a dead zombie.
    SetCanAimStay();
    DamageStep(static_cast<int64_t>(value));
}

void ZombieBase::DamageStep(int64_t value) {
    if (value < 0) value = 0;  // negative damage never heals
    // Comparing first keeps health from going below zero: 30 health and 50 damage give 0, and so
    // does an exact hit of 30.
    currentHealth = value < currentHealth ? currentHealth - value : 0;
    if (canvasCharacterController)
        canvasCharacterController->UpdateDisplayHealth(static_cast<float>(currentHealth), static_cast<float>(health));
    if (currentHealth == 0) Dead();
}

void ZombieBase::SetCanAimStay() {
    if (!gameObject().activeInHierarchy()) return;
    StartSequence(kSetCanAimStay, SetCanAimStaySequence());
}

engine::Sequence ZombieBase::SetCanAimStaySequence() {
    // Damage through HitWithStay is ignored until the pause ends, so with timeCanAimStay at 0.5 a
    // lasting contact hurts at most about twice a second. Hit does not look at this flag.
    canAimStay = false;
    co_await engine::Wait::Seconds(timeCanAimStay);
    canAimStay = true;
}

void ZombieBase::PushHit(engine::Vec2 direction) {
    // Zombies with a boss table cannot be pushed, and a push under way is not replaced or extended
    // by another.
    if (HasBossTable() || isPushing || isDead) return;
    // The agent must not steer while the tween moves the same transform.
    SetAIPath(false);
    isPushing = true;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 to{from.x + direction.x * kPushDistance, from.y + direction.y * kPushDistance, 0};
    if (!gameObject().activeInHierarchy()) {
        isPushing = false;
        return;
    }
    StartSequence(kPush, PushSequence(to));
}

engine::Sequence ZombieBase::PushSequence(engine::Vec3 to) {
    engine::TweenRef move = engine::DoMove(transform(), to, kPushSpeed)
                                ->SetSpeedBased(true)
                                ->SetEase(engine::Ease::Linear);
    co_await engine::WaitForTween(move);
    // Dead stops this sequence, so these last steps may not run; SpawInRoom clears isPushing for
    // the next life.
    isPushing = false;
    if (!isDead) SetAIPath(true);
}

void ZombieBase::Slowdown(float percent) {
    if (!gameObject().activeInHierarchy()) return;
    // Stopping the old sequence skips its last lines, so currentPercentSlow keeps the running
    // value for the comparison in the new one.
    StopSequence(kWaitTimeSlowdown);
    StartSequence(kWaitTimeSlowdown, WaitTimeSlowdown(percent));
}

engine::Sequence ZombieBase::WaitTimeSlowdown(float percent) {
    // The value is the share of speedMove that remains: 0.4 with a speed of 5 gives 2. When slows
    // overlap the larger share holds, so 0.3 arriving during 0.5 leaves 0.5 and restarts the time.
    currentPercentSlow = std::max(currentPercentSlow, percent);
    if (aiPath) aiPath->SetMaxSpeed(currentPercentSlow * speedMove);
    co_await engine::Wait::Seconds(timeCountDownSlow);
    if (aiPath) aiPath->SetMaxSpeed(speedMove);
    currentPercentSlow = 0;
}

void ZombieBase::SetSuckIn(bool value, engine::Vec2 pos) {
    posSuckIn = pos;
    isSuckIn = value;
    if (value) {
        // The agent is switched off so that the body's velocity alone moves the zombie. At the end
        // that velocity is zeroed before the agent returns, or the zombie would drift on.
        SetAIPath(false);
    } else {
        SetVelocityRigidBody({0, 0});
        SetAIPath(true);
    }
}

void ZombieBase::SuckInForce(float force) {
    if (!isSuckIn) return;
    const engine::Vec2 to = posSuckIn - Position2D();
    const float length = to.Length();
    // Stops within 0.1 of the centre, which avoids shaking around it and a division by zero when
    // the zombie is exactly there.
    if (length > 0.1f) {
        const float dt = static_cast<float>(gameObject().world().engine().clock().deltaTime());
        // The pull has the same strength at any distance: the direction is brought to length 1, so
        // a force of 100 at a frame time of 0.02 s gives a speed of 2. The velocity is set anew
        // per call, not added up.
        SetVelocityRigidBody(to * (1.0f / length) * force * dt);
    } else {
        SetVelocityRigidBody({0, 0});
    }
}

void ZombieBase::SetVelocityRigidBody(engine::Vec2 velocity) {
    if (myRigidbody) myRigidbody->SetVelocity(velocity);
}

void ZombieBase::AddForceWithDirection(engine::Vec2 direction, float force) {
    if (myRigidbody) myRigidbody->AddImpulse(direction * force);
}

void ZombieBase::ChangeSpeedMove(float value) {
    // speedMove keeps the base value, which is what lets ResetSpeedMove undo this change.
    currentSpeedMove = value;
    if (aiPath) aiPath->SetMaxSpeed(value);
}

void ZombieBase::ResetSpeedMove() {
    currentSpeedMove = speedMove;
    if (aiPath) aiPath->SetMaxSpeed(speedMove);
}

void ZombieBase::ChangeSpeedMoveWithPercent(bool isInscrease, float percent) {
    // Here percent runs from 0 to 100: at speed 4, 25 gives a change of 1, so 5 or 3.
    // currentSpeedMove stays as it was, so repeated calls do not add up.
    const float change = currentSpeedMove / 100 * percent;
    if (aiPath) aiPath->SetMaxSpeed(isInscrease ? currentSpeedMove + change : currentSpeedMove - change);
}

void ZombieBase::SetAttackRange(float value) { originalRangeCanAttackPlayer = rangeCanAttackPlayer = value; }
void ZombieBase::SetJumpRange(float value) { originalRangeCanJumpPlayer = rangeCanJumpPlayer = value; }

void ZombieBase::SetZombieSpeed(float value) {
    speedMove = currentSpeedMove = value;
    if (aiPath) aiPath->SetMaxSpeed(value);
}

void ZombieBase::SetDame(int64_t value) {
    dame = currentDame = value;
    // The melee hitbox deals its own copy of the damage, so it has to be updated whenever the
    // zombie's value changes.
    if (attackCollider) attackCollider->SetDame(value);
    SetDamePrivate(value);
}

void ZombieBase::SetAttackSpeed(float value) { attackSpeed = currentAttackSpeed = value; }

void ZombieBase::SetHealth(int64_t value) {
    health = currentHealth = value;
    if (canvasCharacterController)
        canvasCharacterController->UpdateDisplayHealth(static_cast<float>(value), static_cast<float>(value));
}

// --- Debuffs --------------------------------------------------------------------

void ZombieBase::ApplyDebuff(std::shared_ptr<Debuff> debuff) {
    if (!debuff || isDead) return;
    // A debuff of the same name is replaced, not stacked. Both changes are only queued, because
    // this may be called while HandleDebuffs runs an Update, and they take effect at the end of
    // that pass.
    const std::string name = debuff->Name();
    for (const auto& old : debuffs)
        if (old->Name() == name) {
            expriedDebuffs.push_back(old);
            break;
        }
    newDebuffs.push_back(std::move(debuff));
}

void ZombieBase::RemoveDebuff(Debuff* debuff) {
    if (!debuff) return;
    // Looks for the owning pointer behind the raw one, so the queue keeps the debuff alive until
    // it is removed. A debuff that is not active is ignored.
    for (const auto& d : debuffs)
        if (d.get() == debuff) {
            expriedDebuffs.push_back(d);
            return;
        }
}

void ZombieBase::ClearAllDebuff() {
    debuffs.clear();
    newDebuffs.clear();
    expriedDebuffs.clear();
}

void ZombieBase::HandleDebuffs() {
    if (!debuffs.empty()) {
        // An update may kill the zombie (ClearAllDebuff comes later, by a
        // delayed call) or queue its own end: walk a copy.
        const std::vector<std::shared_ptr<Debuff>> snapshot = debuffs;
        for (const auto& d : snapshot) d->Update();
    }
    // New debuffs join after the updates, so a debuff gets its first Update in the next Tick.
    debuffs.insert(debuffs.end(), newDebuffs.begin(), newDebuffs.end());
    newDebuffs.clear();
    for (const auto& d : expriedDebuffs) {
        // Compares pointers and not names, so a replaced debuff goes while its successor of the
        // same name stays.
        auto it = std::find(debuffs.begin(), debuffs.end(), d);
        if (it != debuffs.end()) debuffs.erase(it);
    }
    expriedDebuffs.clear();
}

void ZombieBase::SetActiveVFXBuffDebuff(BuffDebuffType buffType, bool active) {
    if (buffType != BuffDebuffType::FlameDebuff) return;
    // After this call, a flame still held is a child of this zombie and can be switched on and
    // off; otherwise a new one is taken from the pool below.
    DropLentFlame();
    if (engine::ParticleSystem* vfx = flameDebuffVfx.get()) {
        if (active && !vfx->isPlaying()) vfx->Play(true);
        if (!active && vfx->isPlaying()) vfx->Stop(true);
        return;
    }
    if (!active || !PoolingManager::Exists()) return;
    // Taken as a child of the zombie, so the flame moves with it; its local position is then set 1
    // unit up.
    engine::GameObject* obj = PoolingManager::Instance()->GetObject(NamePrefabPool::FlameDebuffVFX, &transform());
    if (!obj) return;
    obj->transform().SetLocalPosition({0, 1, 0});
    flameDebuffVfx = obj->GetComponent<engine::ParticleSystem>();
}

// --- Death ------------------------------------------------------------------------

void ZombieBase::Dead() {
    if (isDead) return;
    // Clears the pending calls of this life. Anything that should still happen after death has to
    // be scheduled below this line, as ClearAllDebuff is.
    engine::CancelInvoke(*this);
    StopAllSequences();
    if (VibrationManager::Exists()) VibrationManager::Instance()->VibrateOnZombieDie(HapticType::MediumImpact);
    isDead = true;
    isSpawning = false;
    if (aiPath) aiPath->SetEnabled(false);
    if (aiDestinationSetter) aiDestinationSetter->SetEnabled(false);
    if (dynamicObstacleObj) dynamicObstacleObj->SetActive(false);
    if (canvasCharacterController) canvasCharacterController->gameObject().SetActive(false);
    SetVelocityRigidBody({0, 0});
    if (myCollider) myCollider->SetEnabled(false);
    isRunning = false;
    engine::Invoke(*this, kClearAllDebuff, 0.5, [this] { ClearAllDebuff(); });
    DisableAllVFX();

    if (engine::SpriteRenderer* shadow = shadowFakeSpriteRender.get()) {
        // Moves the shadow toward the side the zombie faces: from x = 0 to 0.5, to 1 for a boss,
        // and to the negative value when it faces left. InitZombie sets it back to zero.
        float k = type == ZombieType::Boss ? 1.0f : 0.5f;
        if (mainSkeleton && mainSkeleton->transform().localScale().x < 0) k = -k;
        const engine::Vec3 local = shadow->transform().localPosition();
        shadow->transform().SetLocalPosition({local.x + k, local.y, 0});
    }

    if (PoolingManager::Exists()) {
        static constexpr NamePrefabPool kBlood[] = {NamePrefabPool::BloodGreen, NamePrefabPool::BloodGreen0,
                                                     NamePrefabPool::BloodGreen1};
        const NamePrefabPool key = Utils::GetRandom(kBlood);
        const engine::Vec3 at = transform().position();
        PoolingManager* pools = PoolingManager::Instance();
        if (engine::GameObject* blood = pools->GetObject(key, engine::Vec3{at.x, at.y + 2, 0}))
            pools->DisableObject(blood, 2);
    }

    // The drops appear at the zombie's position, so they come before ActionDeadPrivate, which
    // gives the object back to its pool.
    SpawnCoinDead();
    if (partBodyCharacterController) partBodyCharacterController->ForcePart();

    ActionDeadPrivate();
    CheckAchievementOnDead();
}

void ZombieBase::ActionDeadPrivate() {
    // The room hears of the death, with the zombie's wave, before the object is handed back, so it
    // still sees the zombie as it died.
    ReportDeathToRoom();
    ReturnToPool(0);
}

void ZombieBase::ReportDeathToRoom() {
    if (isIdleZombieInHome) return;
    if (ZombieRoom* room = roomController()) room->RespawZombie(this, waveID);
}

void ZombieBase::PlayAnimation(const std::string& name, bool loop, float timeScale, std::function<void()> onComplete) {
    CharacterAnimationController* anim = characterAnimationControl.get();
    if (anim && anim->HasAnimation(name)) {
        anim->ResetAnimationState();
        anim->SetAnimation(name, loop, timeScale, std::move(onComplete));
        return;
    }
    // Without the animation its name is still recorded as the current state, and onComplete still
    // runs through a delayed call of zero seconds, so logic waiting for the end does not hang.
    if (anim) anim->currentAnimationState = name;
    if (onComplete) engine::Invoke(*this, "AnimationEnd:" + name, 0, std::move(onComplete));
}

void ZombieBase::PlayAnimationWithEvent(const std::string& name, float timeScale, std::function<void()> onEvent,
                                        std::function<void()> onComplete) {
    CharacterAnimationController* anim = characterAnimationControl.get();
    if (anim && anim->HasAnimation(name)) {
        // The event callback stays on the wrapper: it is dropped at the end,
        // so a later animation's events do not run this one's.
        engine::Ref<CharacterAnimationController> held(anim);
        anim->SetAnimationWithEvent(name, false, timeScale, std::move(onEvent),
                                    [held, onComplete = std::move(onComplete)] {
                                        // Cleared before onComplete, because onComplete may start
                                        // the next animation with its own event callback, which
                                        // would otherwise be wiped out.
                                        if (held) held->eventCallBack = nullptr;
                                        if (onComplete) onComplete();
                                    });
        return;
    }
    // Stands in for a missing animation: the event comes first and then the end, so an attack
    // still lands its blow and finishes.
    engine::Invoke(*this, "AnimationEnd:" + name, 0, [onEvent = std::move(onEvent), onComplete = std::move(onComplete)] {
        if (onEvent) onEvent();
        if (onComplete) onComplete();
    });
}

void ZombieBase::PlayMeleeAnimation(const std::string& name, std::function<void()> onComplete) {
    // Shared through a pointer because std::function copies its lambda; a plain flag would exist
    // once per copy. It limits one play of the animation to one blow.
    auto struck = std::make_shared<bool>(false);
    PlayAnimationWithEvent(
        name, attackSpeed,
        [this, struck] {
            // The blow lands at the "attack" event; an animation may carry
            // others before it (the leaper's "jump" as it springs).
            if (const CharacterAnimationController* anim = characterAnimationControl.get()) {
                const std::string_view event = anim->forwardingEvent();
                // An event without a name counts as the blow too; only a different name is passed
                // over.
                if (!event.empty() && event != "attack") return;
            }
            // A zombie killed in mid-swing deals no blow.
            if (*struck || isDead) return;
            *struck = true;
            if (attackCollider) attackCollider->Strike();
        },
        std::move(onComplete));
}

void ZombieBase::PlaySound(std::string_view name) {
    if (characterAudioControl) characterAudioControl->ShotAudioClip(name);
}

void ZombieBase::ReturnToPool(float seconds) {
    if (PoolingManager::Exists()) {
        PoolingManager::Instance()->DisableObject(&gameObject(), seconds);
        return;
    }
    // Without a pool manager the object is just switched off, at once or after the delay.
    if (seconds <= 0) {
        gameObject().SetActive(false);
        return;
    }
    engine::Invoke(*this, "ReturnToPool", seconds, [this] { gameObject().SetActive(false); });
}

void ZombieBase::FadeShadowThen(float delay, std::function<void()> then) {
    engine::SpriteRenderer* shadow = shadowFakeSpriteRender.get();
    // An inactive object runs no fade here, but `then` is still called, because the return to the
    // pool hangs on it.
    if (!gameObject().activeInHierarchy()) {
        if (then) then();
        return;
    }
    StartSequence(kFadeShadow, [](ZombieBase* self, engine::SpriteRenderer* s, float wait,
                                  std::function<void()> done) -> engine::Sequence {
        if (wait > 0) co_await engine::Wait::Seconds(wait);
        const engine::Clock& clock = self->gameObject().world().engine().clock();
        const float from = s ? s->color().a : 0;
        const double start = clock.time();
        for (;;) {
            // The fade lasts 1 s after the wait; from an alpha of 0.8 it has reached 0.6 after
            // 0.25 s. Without a shadow the time still passes, so `done` comes at the same moment.
            const float t = std::min(1.0f, static_cast<float>(clock.time() - start));
            if (s && self->shadowFakeSpriteRender) s->SetAlpha(from * (1 - t));
            if (t >= 1) break;
            co_await engine::Wait::NextFrame();
        }
        if (done) done();
    }(this, shadow, delay, std::move(then)));
}

void ZombieBase::CheckAchievementOnDead() {
    // Bosses and zombies of the home scene add no progress. A tank counts for the two general
    // entries and its own, and a leaper likewise.
    if (isIdleZombieInHome || type == ZombieType::Boss) return;
    if (!AchivementController::Exists()) return;
    AchivementController* achievements = AchivementController::Instance();
    achievements->AddAchievementProgress("18", 1);
    achievements->AddAchievementProgress("21", 1);
    if (type == ZombieType::TankZombie) achievements->AddAchievementProgress("19", 1);
    if (type == ZombieType::JumpZombie) achievements->AddAchievementProgress("20", 1);
}

// --- Drops --------------------------------------------------------------------------

namespace {

// Logs once per key that a drop found no pool or no pickup on its object.
void WarnDropOnce(NamePrefabPool key, const char* what) {
    // Once per key for each set of pools (a scene's pool manager, or none).
    static std::weak_ptr<engine::LifeToken> forPools;
    static bool hadPools = false;
    static bool warned[kNamePrefabPoolCount] = {};
    const PoolingManager* pools = PoolingManager::Exists() ? PoolingManager::Instance() : nullptr;
    const std::shared_ptr<engine::LifeToken> token = pools ? pools->Token() : nullptr;
    // The weak pointer yields null both when no manager was ever seen and when the last one is
    // gone. hadPools tells the two apart, so the warnings are reset once when a manager disappears
    // and not on each call without one.
    if (token != forPools.lock() || (!token && hadPools)) {
        std::fill(std::begin(warned), std::end(warned), false);
        forPools = token;
        hadPools = token != nullptr;
    }
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kNamePrefabPoolCount || warned[i]) return;
    warned[i] = true;
    engine::Log::Warning(std::string("Zombie drop '") + std::string(ToString(key)) + "': " + what);
}

}  // namespace

DroppedPickup* ZombieBase::TakePickup(NamePrefabPool key, engine::Vec3 at) {
    if (!PoolingManager::Exists()) {
        WarnDropOnce(key, "no pool manager; nothing dropped");
        return nullptr;
    }
    PoolingManager* pools = PoolingManager::Instance();
    // A drop may come before the pools have been filled; they are filled now so that FindPool can
    // find the key.
    if (!pools->spawned()) pools->StartSpawnObject();
    if (!pools->FindPool(key)) {
        WarnDropOnce(key, "no pool; nothing dropped");
        return nullptr;
    }
    engine::GameObject* obj = pools->GetObject(key, at);
    if (!obj) {
        WarnDropOnce(key, "no pool; nothing dropped");
        return nullptr;
    }
    auto* pickup = obj->GetComponent<DroppedPickup>();
    if (!pickup) {
        WarnDropOnce(key, "the pooled object carries no pickup; nothing dropped");
        obj->SetActive(false);
        return nullptr;
    }
    return pickup;
}

void ZombieBase::SpawnCoinDead() {
    if (isIdleZombieInHome || !hasInfo) return;
    // coinPercentage runs from 0 to 100, so 25 is a chance of one in four. The integer Range
    // leaves out its upper bound, so SpawnCoin(1, 2) drops exactly one coin.
    if (engine::Random::Value() <= info.coinPercentage / 100) SpawnCoin(1, 2);
}

void ZombieBase::SpawnCoin(int min, int max) {
    if (isIdleZombieInHome) return;
    const int count = engine::Random::Range(min, max);
    const engine::Vec3 at = transform().position();
    const bool boss = type == ZombieType::Boss;
    for (int i = 0; i < count; ++i) {
        DroppedPickup* coin = TakePickup(boss ? NamePrefabPool::BossCoinIngame : NamePrefabPool::CoinIngame, at);
        // If one coin cannot be had, the rest of the loop is given up, since the same key would be
        // asked for again.
        if (!coin) return;
        if (boss)
            coin->SetFollow();
        else
            coin->EffectMoveItem(Position2D());
    }
}

void ZombieBase::SpawnBuffHealth() {
    if (isIdleZombieInHome) return;
    // The chance is a fraction: at 0.1 about one call in ten gets past this line.
    if (engine::Random::Value() > kBuffDropChance) return;
    if (DroppedPickup* p = TakePickup(NamePrefabPool::BuffHealthItem, transform().position())) p->EffectMoveItem(Position2D());
}

void ZombieBase::SpawnBuffSpeed() {
    if (isIdleZombieInHome) return;
    if (engine::Random::Value() > kBuffDropChance) return;
    if (DroppedPickup* p = TakePickup(NamePrefabPool::BuffSpeedItem, transform().position())) p->EffectMoveItem(Position2D());
}

void ZombieBase::SpawnDynamite(bool attachDamage) {
    if (!PoolingManager::Exists()) return;
    PoolingManager* pools = PoolingManager::Instance();
    engine::GameObject* obj = pools->GetObject(NamePrefabPool::Dynamite, transform().position());
    if (!obj) return;
    auto* dynamite = obj->GetComponent<DynamiteController>();
    if (!dynamite) {
        engine::Log::Warning("Zombie drop 'Dynamite': the pooled object carries no DynamiteController");
        obj->SetActive(false);
        return;
    }
    // Set before Detonate so that the blast already carries this zombie's damage. Without
    // attachDamage the dynamite is shown and taken back without being detonated here.
    dynamite->dame = dame;
    if (attachDamage) dynamite->Detonate();
    // Goes back to its pool once its particle effect has had its full duration.
    pools->DisableObject(obj, dynamite->GetDurationParticle());
}
