#pragma once
// The squad member: the abstract component every character's object
// template carries, through exactly one weapon class per weapon kind.
//
// The base holds the member's stats, moves it by the joystick or, while the
// joystick is idle, as a path-finding bot towards the squad's follow point,
// picks the nearest target in range that no wall hides, places the aim
// point, decides each frame whether the weapon fires, rolls damage and
// criticals, wears the character's skin, and walks the member into the exit
// gate where it dances and teleports away (CharacterZombieBase.cpp). Its
// survival (hits, the two shields, heals, the buff and debuff lists and their
// effects, death with the corpse, win, lose and revive) is
// CharacterZombieBaseHealth.cpp. A weapon class implements how it fires
// (`Shoot`, `StopShoot`, `SpawnBulletShoot`) and its skin-dependent extras.
//
// What the member needs of the running battle (follow point, joystick, shoot
// flags, the squad lists) comes through ISquadBattleState; without a battle
// state it neither moves nor fires. Main thread only; delays are scaled time.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/BuffDebuffType.h"
#include "data/CharacterConfig.h"
#include "data/CharacterStatsBaseData.h"
#include "data/GameDataSave.h"
#include "data/GameTypes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/pool/NamePrefabPool.h"

namespace engine {
class CapsuleCollider;
class CircleCollider;
class Collider;
class DestinationSetter;
class ParticleSystem;
class PathAgent;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
struct SkeletonRenderer;
}  // namespace engine
class Buff;
class CanvasCharacterController;
class CharacterAnimationController;
class CharacterAudioController;
class Debuff;

class CharacterZombieBase : public engine::Component {
public:
    // The living body's local x scale: +0.6 faces right, -0.6 left.
    static constexpr float kFacingScale = 0.6f;

    // --- Data (template, first frame or constructor defaults) ---
    CharacterNameType type = CharacterNameType::Pistol;
    engine::Ref<CharacterAnimationController> characterAnimationControl;
    // The character's stats table (the template's); the battle state reads
    // its rows on a revive.
    std::shared_ptr<const CharacterStatsBaseData> characterData;
    const CharConfig* config = nullptr;  // roster entry, set at the first frame
    CharacterStatsInfo info;             // the stats row in use
    CharacterData* data = nullptr;       // saved record when owned
    engine::Ref<engine::CapsuleCollider> charCollider;
    engine::Ref<engine::PhysicsBody> charRigidBody;
    engine::Ref<engine::SkeletonAnimation> mainSkeleton;
    engine::Ref<engine::SkeletonAnimation> deadSkeleton;
    engine::Ref<engine::SkeletonAnimation> skeletonShield;
    engine::Ref<engine::SpriteRenderer> shadowFakeSpriteRender;
    engine::Ref<CharacterAudioController> characterAudioControl;
    // Renderers of the three skeletons (null without the skeleton).
    engine::SkeletonRenderer* mainSkeletonMesh() const;
    engine::SkeletonRenderer* deadSkeletonMesh() const;
    engine::SkeletonRenderer* shieldSkeletonMesh() const;

    int skinID = 0;
    int characterID = 0;
    bool isDead = false;
    bool isWin = false;
    bool isLose = false;
    bool canAim = false;  // the member can be hit
    bool shieldActivated = false;
    bool isTimeShield = false;
    bool onBecamVisible = false;
    engine::Vec2 directionMoveJoystick;
    float originalSpeed = 5;
    float moveSpeed = 5;
    bool canMove = false;
    bool isRunning = false;
    float valueCoreMoveSpeedAnim = 0.28f;
    engine::Ref<engine::GameObject> posSpawnBullet;  // muzzle
    engine::Ref<engine::GameObject> aimTrans;        // aim point
    engine::LayerMask characterLayerMask = 0;
    engine::LayerMask wallLayerMask = 0;
    engine::LayerMask mainCharacterLayerMask = 0;
    float originalRangeFindEnemy = 20;
    float rangeFindEnemy = 20;
    float originalShootSpeed = 1;
    float shootSpeed = 1;
    float maxTimeUpdateFindEnemy = 0.2f;
    // The target the last search settled on (none when nothing was in sight;
    // kept as it was when nothing was in range at all).
    std::vector<engine::Ref<engine::GameObject>> listZombieFinded;
    engine::Ref<engine::GameObject> zombieTransformTarget;
    // Whether the last target found is a zombie (aim 1 above it) or a box.
    bool targetIsZombie = false;
    bool canChangeShootSpeedAnim = true;
    bool canShoot = false;
    bool isShooting = false;
    bool endAnimShooting = true;
    engine::Vec2 posShadowFakeSaved;
    int64_t originalDameShoot = 10;
    int64_t dameShoot = 10;
    float originalPercentCriticalDamage = 0;
    float percentCriticalDamage = 0;
    float angleInscreaseRandomBullet = 15;
    NamePrefabPool bulletNamePrefab = NamePrefabPool::None;
    NamePrefabPool flashBulletNamePrefab = NamePrefabPool::None;
    NamePrefabPool bulletHitNamePrefab = NamePrefabPool::None;
    std::vector<engine::Collider*> listColliderZombie;  // raw result of the last search
    std::vector<std::shared_ptr<Debuff>> debuffs, newDebuffs, expriedDebuffs;
    std::vector<std::shared_ptr<Buff>> buffs, newBuffs, expriedBuffs;
    engine::Ref<CanvasCharacterController> canvasCharacterController;
    int64_t maxHealth = 100;
    int64_t currentHealth = 100;
    engine::Ref<engine::CircleCollider> coll_Magnet;
    bool isBot = false;
    bool isStopBotMoveCenter = false;
    engine::Ref<engine::PathAgent> aiPath;
    engine::Ref<engine::DestinationSetter> aiDestinationSetter;
    float endReachedDistanceWithMainPlayer = 0.1f;
    float endReachedDistanceWithMission = 0.1f;
    bool isMoveToGate = false;
    bool isTransitionTeleport = false;
    engine::Ref<engine::GameObject> gateTrans;
    bool isDoingMission = false;
    float powValue = 2;
    engine::Ref<engine::ParticleSystem> buffHealthVFX, poisonDebuffVFX, buffPowVFX;
    // Scaled seconds a gate walk may take before the member is teleported
    // where it stands, so the win cannot hang on a member that cannot reach
    // the gate.
    float maxTimeMoveToGate = 10;

    // --- Virtual slots (a weapon class overrides what it needs) ---
    // Loads stats and skin; an override calls this first.
    void OnFirstFrame() override;
    virtual void UpdateStatsWithChangeSkin() {}
    virtual void SetSkin(int id);
    virtual void SetSkinPrivate() {}
    virtual void SetSkinForSkeletonDead(int skinId);
    virtual void UpdateStatsPrivate() {}
    // Starts the weapon's shooting loop; does nothing while dead, won, lost,
    // unable to shoot or already shooting.
    virtual void Shoot() = 0;
    // Ends the shooting loop when it runs: isShooting off, target cleared,
    // `Idle`.
    virtual void StopShoot() = 0;
    // One shot from the muzzle towards the aim point.
    virtual void SpawnBulletShoot() = 0;
    virtual void SetCountBullet() {}
    virtual void SetBulletNamePrefab() {}
    virtual void SetDeadPrivate() {}
    virtual void RevivePrivate() {}
    virtual void DisableStatusPrivate() {}

    // --- Engine callbacks ---
    void OnRemove() override;
    void Tick() override;
    void PhysicsTick() override;
    void OnVisible() override;
    void OnInvisible() override;

    // --- Squad control ---
    void ActiveStatus();
    void DisableStatus();
    void CharacterCanMove(bool can);
    void CharacterCanShoot(bool can) { canShoot = can; }
    void SetBot(bool bot);
    void SetTargetMainPlayerBot();
    void StopBotMoveCenter();
    // The gate walk: walks to `gate`, dances, teleports (within
    // `maxTimeMoveToGate` seconds at most).
    void SetBotMoveToPos(engine::Transform* gate);
    void SetFollowMoveDoor(engine::Transform* target, float endDistance);
    void SetSortingLayer(const std::string& layerName);
    void SetTag(const std::string& tag);
    void SetBodyType(engine::BodyType bodyType);
    void SetSkinDefault();
    void SetDefautNotGun();
    void StartFindEnemy();
    // Wires the references from the member's children by name:
    // "CharacterAudioSource", "ShieldSkeleton", "MainSkeleton",
    // "DeadSkeleton", "Shadow", "Magnet", "CanvasCharacter"; and the masks
    // of the layers "Character", "Wall" and "CharacterMain".
    void SetupReference();

    // --- Stats ---
    void SetDameShoot(int64_t v);
    void SetPercentCriticalDamage(float v);
    void SetShootSpeed(float v);
    void SetRangeFindEnemy(float v);
    void SetMoveSpeed(float v);
    void ChangeDameShoot(float v);
    void ChangePercentCriticalDamage(float v) { percentCriticalDamage = v; }
    void ChangeShootSpeed(float v) { shootSpeed = v; }
    void ChangeRangeFindEnemy(float v) { rangeFindEnemy = v; }
    void ChangeMoveSpeed(float v);
    void InscreaseSpeed(float v);
    void ResetSpeed();
    void InscreaseMaxSpeedWithPercent(float p);
    void InscreaseDameShootWithPercent(float p);
    void InscreaseCurrentDameShootWithPercent(float p);
    void ResetDamage() { dameShoot = originalDameShoot; }
    void UpdateCharacterStats();
    void Pow();
    void DePow();
    int64_t RandomDame() const;
    bool IsBulletCritical() const;

    // --- Queries ---
    CharacterNameType GetCharacterType() const { return type; }
    const CharacterStatsBaseData* GetCharcterData() const { return characterData.get(); }
    bool HaveZombieTarget() const { return zombieTransformTarget.Alive(); }
    engine::GameObject* GetEnemyTransformTarget() const { return zombieTransformTarget.get(); }
    engine::Vec3 GetPosEnemyTarget() const;
    engine::Vec2 GetDirectionMove() const { return directionMoveJoystick; }

    // --- Skins and shooting poses ---
    void UpdateSkin();
    std::string NameSkinSkeletonDead(int skinId);
    void FXUpgrade();
    void Idle();
    void IdleUpdate();
    void StopWaitIdleEndAnimShooting();

    // --- Per-frame steps ---
    void GetDirectionMoveJoystick();
    void FindEnemy();
    void Move();
    void SetAnimationMove();
    void SetScale(float posX);
    void RotatePosShot();
    void ShootEnemy();
    void CheckMoveVelocity();
    void MoveAiPath() {}

    // --- Survival (CharacterZombieBaseHealth.cpp) ---
    // One hit; `targetToActive` (may be null) is switched off for 1 s of
    // real time whatever the member's state.
    void Hit(int64_t dame, engine::GameObject* targetToActive);
    void Dead();
    void DisableAllStatus();
    void ActiveAllStatus();
    void Win(engine::Transform* posNextMoveRoom);
    void Lose();
    void Revive();
    void FollowNotDead();
    void ReviveFullHealth();
    void ActiveShieldTime(bool isRevive);
    void DeativeShield();
    void ActiveShield();
    void DestroyShield();
    void SetMaxHealth(int64_t v);
    void InscreaseMaxHealth(int64_t v);
    void InscreaseMaxHealthWithPercent(float p);
    void InscreaseCurrentHealth(int v);
    void InscreaseCurrentHealthWithPercent(float p);
    bool IsFullHealth() const { return currentHealth >= maxHealth; }
    int64_t MaxHealth() const { return maxHealth; }
    int64_t CurrentHealth() const { return currentHealth; }
    void SetCanAim(bool can) { canAim = can; }
    void ApplyDebuff(std::shared_ptr<Debuff> debuff);
    void RemoveDebuff(Debuff* debuff);
    void ClearAllDebuff();
    void ApplyBuff(std::shared_ptr<Buff> buff);
    void RemoveBuff(Buff* buff);
    void ClearAllBuff();
    void HandleDebuffs();
    void HandleBuffs();
    void SetActiveVFXBuffDebuff(BuffDebuffType buffType, bool active);
    void DisableAllVFX();
    void ShowBuffDebuff(BuffDebuffType buffType, float seconds);
    void ShowItemUI(ItemIngameType itemType, float seconds);

protected:
    CharacterZombieBase() = default;

    // --- Helpers of the member's body (CharacterZombieBase.cpp) ---
    struct SearchCandidate {
        engine::GameObject* object;
        float distance;
    };
    std::vector<SearchCandidate> searchCandidates_;  // kept between searches to save allocations
    // The stats row for the character's saved level: row 0 with its health
    // and damage grown to that level (level 1 when not owned).
    CharacterStatsInfo StatsRowForSavedLevel() const;
    void ApplyStatsRow(const CharacterStatsInfo& row);
    // skinID, characterID and the saved record read again from the progress.
    void ReadSkinAndIdFromProgress();
    // The nearest of `list` to the member, the earlier one on a tie.
    engine::GameObject* GetClosestEnemy(const std::vector<engine::Ref<engine::GameObject>>& list) const;
    engine::Vec2 Position2D() const;
    // The agent's target transform; a path to it is asked for at once.
    void RetargetAgent(engine::Transform* target);
    // Gate reached: the member stops and, when `dance`, dances before it
    // teleports; otherwise it teleports at once.
    void SetStatusMoveGateCompleted(bool dance = true);
    void TeleportCharacter();
    void OnChangeSkin(engine::Component* sender, const std::any& param);
    void OnUpdatePlayerStats(engine::Component* sender, const std::any& param);
    void OnChangeSkinIngame(engine::Component* sender, const std::any& param);
    engine::Sequence DelayTimeFindEnemy();
    engine::Sequence WaitEndAnimShooting();
    engine::Sequence WaitEndAnimShootingIdle();
    engine::Sequence WaitMoveGateCompleted();
    engine::Sequence WaitSetSkinCharacter(int id);
    void PlayWinDanceOrIdle(const std::string& idleName);
    bool listening_ = false;
    bool teleported_ = false;

    // --- Helpers of survival (CharacterZombieBaseHealth.cpp) ---
    // The health bar shows (current, maximum).
    void RefreshHealthBar();
    // `target` off, and on again after 1 s of real time, even if the member
    // dies meanwhile.
    void SwitchOffForAWhile(engine::GameObject& target);
    // "DelayCanAim": unhittable for `seconds` after an absorbed hit.
    engine::Sequence DelayCanAim(float seconds);
};
