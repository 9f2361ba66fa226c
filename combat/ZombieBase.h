#pragma once
// The base of every enemy of a battle: the zombie kinds and the bosses.
//
// A zombie object is made once by its pool and spawned many times: a room
// takes it from the pool and calls `SpawInRoom` with the level being played;
// the zombie takes that level's stats row and skin, plays its "spawn"
// animation (when the skeleton has one) and goes live. Live, it either
// chases the closest living squad member along grid paths or wanders to
// random points; the range check starts the kind's attack (or a leap). It
// takes damage through `Hit` (projectiles, contact triggers, beams, items,
// the flame debuff), can be pushed back, slowed and pulled into a black
// hole, carries debuffs, and dies once per life: blood, coin and pickup
// drops, flying body parts, kill achievements, then the kind's own death
// (`ActionDeadPrivate`), which reports to the room and hands the object back
// to its pool.
//
// A squad member aims at it (SquadTarget); the lock-on marker sits higher
// over a boss (`type`). The kinds (ZombieController, JumpZombie,
// ZombieCoinController, ZombieFireAxitController, the bosses) replace the
// virtual operations they need. What a zombie reports to its room goes
// through ZombieRoom; the living squad through IZombieBattleState.
//
// Every timed sequence and delayed call of a zombie belongs to its
// component, so `Dead` and the return to the hole stop them all. Main
// thread only; delays are scaled time.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/BuffDebuffType.h"
#include "combat/SquadTarget.h"
#include "data/GameTypes.h"
#include "data/ZombieStatsBaseData.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/pool/NamePrefabPool.h"

namespace engine {
class CapsuleCollider;
class DestinationSetter;
class ParticleSystem;
class PathAgent;
class PhysicsBody;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
struct SkeletonRenderer;
}  // namespace engine
class CanvasCharacterController;
class CharacterAnimationController;
class CharacterAudioController;
class Debuff;
class DroppedPickup;
class PartBodyCharacterController;
class ZombieAttackCollider;
class ZombieRoom;

class ZombieBase : public SquadTarget {
public:
    // Skin number by the 1-based level played: 1-2 -> 0, 3-4 -> 1, 5-6 -> 2,
    // 7-8 -> 3, higher -> 4 (levels below 1 count as 1).
    static int SkinIdForLevel(int level);
    // Health and damage of a tutorial or home-battlefield zombie.
    static constexpr int64_t kHarmlessHealth = 50;
    // Chance of a health (or speed) pickup at a death.
    static constexpr float kBuffDropChance = 0.01f;

    // --- Data (template values; numbers are what a new object starts with) ---
    ZombieType type = ZombieType::Normal;
    // The kind's or boss's stats table (the template's).
    std::shared_ptr<const ZombieStatsBaseData> zombieStatsBaseData;
    ZombieStatsInfo info;  // the stats row in use, set at spawn
    bool hasInfo = false;  // whether `info` came from a table
    engine::Ref<CharacterAnimationController> characterAnimationControl;
    engine::Ref<engine::SkeletonAnimation> mainSkeleton;  // its x scale sign is the facing
    engine::SkeletonRenderer* mainSkeletonMesh() const;
    engine::Ref<engine::PhysicsBody> myRigidbody;
    engine::Ref<engine::CapsuleCollider> myCollider;  // its object carries the tag "Enemy"
    engine::Ref<ZombieAttackCollider> attackCollider;  // optional
    engine::Ref<engine::SpriteRenderer> shadowFakeSpriteRender;
    engine::Ref<CharacterAudioController> characterAudioControl;
    int waveID = 0;
    bool isDead = false;
    bool isJumping = false;
    bool isSpawning = false;
    bool isIdleZombieInHome = false;
    bool isPushing = false;
    int idSkin = 0;
    engine::Ref<engine::PathAgent> aiPath;
    engine::Ref<engine::DestinationSetter> aiDestinationSetter;
    engine::Ref<engine::GameObject> dynamicObstacleObj;
    float speedMove = 4;
    float currentSpeedMove = 4;
    bool moveRandom = true;
    bool isRunning = false;
    bool isFollowPlayer = false;
    bool canFindPlayer = true;
    engine::Ref<engine::GameObject> playerTrans;  // the member chased
    std::vector<engine::Ref<engine::GameObject>> listCharacterTarget;
    float valueCoreMoveSpeedAnim = 0.24f;
    float originalRangeCanAttackPlayer = 1;
    float rangeCanAttackPlayer = 1;
    float originalRangeCanJumpPlayer = 1;
    float rangeCanJumpPlayer = 1;
    int64_t dame = 10;
    int64_t currentDame = 10;
    float attackSpeed = 1;
    float currentAttackSpeed = 1;
    bool isAttacking = false;
    bool canAim = true;
    bool canAimStay = true;
    float timeCountDownSlow = 1;
    float timeCanAimStay = 0.1f;
    engine::Ref<CanvasCharacterController> canvasCharacterController;
    int64_t health = 20;
    int64_t currentHealth = 20;
    float scaleValue = 0.6f;
    bool isSuckIn = false;
    engine::Vec2 posSuckIn;
    bool isFreeze = false;
    float currentPercentSlow = 0;
    std::vector<std::shared_ptr<Debuff>> debuffs, newDebuffs, expriedDebuffs;
    engine::Ref<engine::ParticleSystem> flameDebuffVfx;
    bool isMoveToGroundSpawn = false;
    engine::Ref<engine::GameObject> posGroundSpawn;  // the spawn hole; the room writes it
    engine::Ref<PartBodyCharacterController> partBodyCharacterController;  // optional

    Kind TargetKind() const override { return Kind::Zombie; }

    // --- Virtual slots (the kinds replace what they need) ---
    // Once per object: `scaleValue` from the skeleton, the Win, Lose and
    // PlayerRevive listeners. A replacement registers its own listeners.
    void OnCreate() override;
    void OnRemove() override;
    virtual engine::Vec3 PickRandomPoint();
    virtual void SetupStatsDataPrivate() {}
    virtual void InitZombie();
    virtual void InitZombiePrivate();
    virtual void SetSkeletonDataPrivate() {}
    // Readies a pooled zombie; `level` is 1-based. `room` may be null.
    virtual void SpawInRoom(ZombieRoom* room, int level, bool tutorialZombie, bool idleInHomeZombie, int waveID);
    virtual void SetFollowPlayer(bool value);
    void Tick() override;
    void PhysicsTick() override;
    virtual void FindPlayer();
    virtual void SetPlayerTrans(engine::GameObject* trans);
    virtual void CheckEnemyFollowPlayer();
    virtual void CheckScaleWithFollow();
    virtual void SetScale(float posX);
    virtual void SetAnimationMove();
    virtual void Attack();
    virtual void EndAttack() { isAttacking = false; }
    virtual void JumpToPlayer();
    // One hit of `dame`; dropped while dead or not aimable; health never
    // below 0; at 0 the zombie dies. `isCritical` changes nothing.
    virtual void Hit(int64_t dame, bool isCritical);
    virtual void PushHit(engine::Vec2 direction);
    virtual void HitWithStay(int dame, bool isCritical);
    virtual void SetCanAimStay();
    virtual void Dead();
    // The kind's death: animation, room report, return to the pool. The
    // base only reports to the room and hands the object back at once.
    virtual void ActionDeadPrivate();
    virtual void CheckAchievementOnDead();
    virtual void SpawnDynamite(bool attachDamage);
    virtual void SpawnCoin(int min, int max);
    virtual void SpawnCoinDead();
    virtual void SpawnBuffHealth();
    virtual void SpawnBuffSpeed();
    virtual void DelayFollowPlayer();
    virtual engine::GameObject* GetClosestEnemy(const std::vector<engine::Ref<engine::GameObject>>& enemies) const;
    void OnVisible() override { onBecamVisible_ = true; }
    void OnInvisible() override { onBecamVisible_ = false; }
    virtual void TriggerPlayer();
    virtual float GetDistance(engine::Vec2 pos) const;
    virtual void SetZombieType(ZombieType value) { type = value; }
    virtual void SetZombieSpeed(float value);
    virtual void SetDame(int64_t value);
    virtual void SetDamePrivate(int64_t /*value*/) {}
    virtual void SetAttackSpeed(float value);
    virtual void SetHealth(int64_t value);

    // --- Reads ---
    bool IsAttacking() const { return isAttacking; }
    ZombieType GetZombieType() const { return type; }
    int64_t GetZombieDamage() const { return dame; }
    int64_t GetZombieMaxHeath() const { return health; }
    float GetZombieSpeed() const { return speedMove; }
    // `score` of the row in use, 0 without one.
    int GetZombieScore() const { return hasInfo ? info.score : 0; }
    // The room that spawned it, null for none or once the room is gone.
    ZombieRoom* roomController() const;
    // Whether the stats table marks a boss (no skin by level, no push-back).
    bool HasBossTable() const;

    // --- Set-up ---
    // `level` 0-based; a level past the table takes the last row. A table
    // that is missing or empty logs an error naming the zombie and keeps the
    // zombie's current stats.
    void SetupStatsData(bool tutorialZombie, int level);
    void SetSkin(int id);
    void SetSortingLayer(const std::string& name);
    void DisableAllVFX();
    void WaitSkeletonSpawInRoom();
    engine::Sequence WaitEnableColliderSpawn();
    // Wires the references from the zombie's own components and its direct
    // children by name: "MainSkeleton", "Shadow", "CanvasCharacter",
    // "CharacterAudioSource", "DynamicObstacle"; then hands the skeleton to
    // the animation wrapper.
    void SetupReference();

    // --- Movement ---
    void SetAIPath(bool value);
    void SetMoveRandom(bool value = true);
    void SetMoveToGroundSpawn();
    void SetUpCompletedMoveGroundSpawn();
    void SetPosGroundSpawn(engine::GameObject* hole) { posGroundSpawn = hole; }
    void SetVelocityRigidBody(engine::Vec2 velocity);
    void AddForceWithDirection(engine::Vec2 direction, float force);
    void SetSuckIn(bool value, engine::Vec2 pos);
    void SuckInForce(float force);
    void SetFreeze(bool value) { isFreeze = value; }
    void ChangeSpeedMove(float value);
    void ResetSpeedMove();
    void ChangeSpeedMoveWithPercent(bool isInscrease, float percent);
    // `percent` is a factor: 0.3 leaves 30 % of the speed for
    // `timeCountDownSlow` seconds; within one slow the factor never falls.
    void Slowdown(float percent);
    void SetAttackRange(float value);
    void SetJumpRange(float value);

    // --- Debuffs ---
    virtual void ApplyDebuff(std::shared_ptr<Debuff> debuff);
    virtual void RemoveDebuff(Debuff* debuff);
    void ClearAllDebuff();
    // Only `FlameDebuff` has an effect on a zombie.
    virtual void SetActiveVFXBuffDebuff(BuffDebuffType type, bool active);

protected:
    ZombieBase() = default;

    engine::Vec2 Position2D() const;
    // Faces `target` (its x against the zombie's).
    void FaceTarget();
    // Hands the object back to its pool after `seconds` (0: next frame).
    void ReturnToPool(float seconds);
    // The kinds' shared end of a melee attack: "idle", then the chase again
    // 0.2 s later (by the delayed call "DelayFollowPlayer").
    void ResumeAfterAttack();
    // The kinds' shared fade-out after "die": the shadow fades over 1 s
    // after 3 s; then `then` runs.
    void FadeShadowThen(float delay, std::function<void()> then);
    // Reports an ordinary death to the room (not for home-battlefield zombies).
    void ReportDeathToRoom();
    // Plays `name` on the base track from its start, whatever played before;
    // `onComplete` runs at its end (each loop's end when looping). Without
    // the animation (or an animation wrapper) `onComplete` runs in the next
    // frame, so a kind never waits for an end that cannot come.
    void PlayAnimation(const std::string& name, bool loop, float timeScale, std::function<void()> onComplete = {});
    // The same with `onEvent` at the animation's "attack" event (and at once
    // before `onComplete` when the animation is missing).
    void PlayAnimationWithEvent(const std::string& name, float timeScale, std::function<void()> onEvent,
                                std::function<void()> onComplete);
    // A pickup of the pool `key` switched on at `at`; null when there is no
    // pool manager, no such pool or no pickup on its object (each logged
    // once per key), and nothing is dropped then.
    static DroppedPickup* TakePickup(NamePrefabPool key, engine::Vec3 at);
    // A melee attack animation, once at `attackSpeed`: its first "attack"
    // event strikes with the melee hitbox (the other forwarded events, such
    // as the leaper's "jump" as it springs, do not); `onComplete` at its end.
    void PlayMeleeAnimation(const std::string& name, std::function<void()> onComplete);
    // A sound on the zombie's own source (none without one).
    void PlaySound(std::string_view name);
    // The listeners' handlers (ignored while dead).
    virtual void OnWin(engine::Component* sender, const std::any& param);
    virtual void OnLose(engine::Component* sender, const std::any& param);
    virtual void OnPlayerRevive(engine::Component* sender, const std::any& param);
    // Registers or removes the three base listeners.
    void ListenBase(bool add);
    bool listeningBase_ = false;

    engine::Sequence WaitMoveRandom();
    engine::Sequence WaitMoveToGroundSpawn();
    engine::Sequence WaitTimeSlowdown(float percent);
    engine::Sequence SetCanAimStaySequence();
    engine::Sequence PushSequence(engine::Vec3 to);

private:
    void DamageStep(int64_t dame);
    void DropLentFlame();
    void HandleDebuffs();
    ZombieRoom* room_ = nullptr;
    engine::Ref<engine::Component> roomOwner_;  // set when the room is a component
    bool roomIsComponent_ = false;
    uint64_t pushTween_ = 0;
};
