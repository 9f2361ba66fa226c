/*
 * Runs one shooting squad member: it loads stats and skins from saved progress, then each frame
 * reads the joystick, picks a target, moves, aims and fires. Two drivers move it: the physics body
 * takes the joystick velocity while isBot is false, and the path agent follows a transform while
 * it is true. Many stats are kept as an original and a current value, so a temporary change can be
 * undone from the original. Leaving the level starts in SetBotMoveToPos and ends in
 * TeleportCharacter, which takes effect once.
 */
#include "combat/CharacterZombieBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "combat/CanvasCharacterController.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterAudioController.h"
#include "combat/CharacterSkinPath.h"
#include "combat/CharacterState.h"
#include "combat/MixSkinManager.h"
#include "combat/SquadBattleState.h"
#include "combat/SquadTarget.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Nearest.h"
#include "engine/DelayedCalls.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/pathfinding/DestinationSetter.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "framework/util/Utils.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

namespace {

using Brelvo::FirebaseService::FirebaseRemote;

// Compared with a squared length, so it stands for a direction shorter than 0.00001.
constexpr float kZeroDirectionSqr = 1e-10f;
constexpr float kStopNearFollowPoint = 1.0f;
constexpr float kTouchRadius = 1.0f;
constexpr float kGateReachedAtOnce = 1.0f;

// Float to 32-bit integer, truncated toward zero; out of range values
// saturate, NaN counts as 0.
int64_t TruncateToInt32(float v) {
    if (std::isnan(v)) return 0;
    // Casting NaN or an out-of-range float to an integer is undefined in C++, so those values are
    // caught before the cast. As a float this limit rounds to 2147483648, so >= catches the first
    // value that does not fit: 3e9 gives 2147483647, while -2.7 goes on to the cast and gives -2.
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int64_t>(static_cast<int32_t>(v));
}

// A damage value: never below 0.
int64_t DamageFromFloat(float v) { return std::max<int64_t>(0, TruncateToInt32(v)); }

// Float to 64-bit integer, truncated toward zero and saturating.
int64_t TruncateToInt64(float v) {
    if (std::isnan(v)) return 0;
    // The constant is 2 to the power 63, one past the largest 64-bit integer; the next smaller
    // float still fits and goes to the cast.
    if (v >= 9.2233720368547758e18f) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2233720368547758e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t out = 0;
    // An addition can overflow only when both operands have the same sign, so the sign of b alone
    // tells which limit was passed.
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

const char* DeadSkinPrefix(CharacterNameType type) {
    switch (type) {
        case CharacterNameType::Pistol: return "pistol_";
        case CharacterNameType::Ak47: return "ak47_";
        case CharacterNameType::TwoPistol: return "2gun_";
        case CharacterNameType::Archer: return "archer_";
        case CharacterNameType::Bazoka: return "bazooka_";
        case CharacterNameType::Gatling: return "gatling_";
        case CharacterNameType::Flamethrower: return "flame_";
        case CharacterNameType::Shotgun: return "shotgun_";
        case CharacterNameType::Shuriken: return "ninja_";
        case CharacterNameType::Witch: return "witch_";
    }
    // Reached by a value that has no case above, so the caller still gets a complete skin name.
    return "pistol_";
}

std::string KindName(CharacterNameType type) {
    const int v = static_cast<int>(type);
    // A value outside the named range is printed as its number, so the log line still identifies
    // it.
    if (v >= 0 && v < kCharacterNameTypeCount) return std::string(ToString(type));
    return std::to_string(v);
}

// The member component on a collider's object (a body collider of the
// members' layer).
CharacterZombieBase* MemberOf(engine::Collider* collider) {
    // The collider may sit on a child object, so the search climbs the parents. Callers must
    // expect null for a collider that belongs to no member.
    return collider ? collider->gameObject().GetComponentInParent<CharacterZombieBase>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Renderers

engine::SkeletonRenderer* CharacterZombieBase::mainSkeletonMesh() const {
    return mainSkeleton ? &mainSkeleton->renderer : nullptr;
}
engine::SkeletonRenderer* CharacterZombieBase::deadSkeletonMesh() const {
    return deadSkeleton ? &deadSkeleton->renderer : nullptr;
}
engine::SkeletonRenderer* CharacterZombieBase::shieldSkeletonMesh() const {
    return skeletonShield ? &skeletonShield->renderer : nullptr;
}

engine::Vec2 CharacterZombieBase::Position2D() const { return transform().position().xy(); }

// ---------------------------------------------------------------------------
// Start-up and stats rows

CharacterStatsInfo CharacterZombieBase::StatsRowForSavedLevel() const {
    // The first roster row is the base from which the row for the level is worked out. Without it
    // the last loaded info comes back unchanged. Missing saved data, or a saved level below 1,
    // counts as level 1.
    const CharacterStatsInfo* first = config ? config->FirstStatsRow() : nullptr;
    if (!first) return info;
    const int level = data ? std::max(1, data->level) : 1;
    return GameConfiguration::CharacterStatsAtLevel(*first, level);
}

// Writes original and current values together, so a temporary change still in force, such as Pow,
// is overwritten. Current health is refilled to the new maximum as well.
void CharacterZombieBase::ApplyStatsRow(const CharacterStatsInfo& row) {
    originalDameShoot = dameShoot = std::max<int64_t>(0, row.damage);
    maxHealth = currentHealth = row.maxHealth;
    SetMaxHealth(row.maxHealth);
    originalPercentCriticalDamage = percentCriticalDamage = row.percentCriticalDamage;
    originalSpeed = moveSpeed = row.moveSpeed;
    // A parked member keeps standing: the physics steps of this frame come
    // before its Tick would park the path again.
    if (aiPath) aiPath->SetMaxSpeed(isStopBotMoveCenter || !canMove ? 0 : moveSpeed);
    originalShootSpeed = shootSpeed = row.shootSpeed;
    originalRangeFindEnemy = rangeFindEnemy = row.attackRange;
}

// Refreshes data, skinID and characterID together, taking the roster entry's own skin and id when
// the character has no saved data. Without progress or a roster entry the old values stay.
void CharacterZombieBase::ReadSkinAndIdFromProgress() {
    GameData* progress = GameData::I();
    if (!progress || !config) return;
    data = progress->GetCharacterData(config->id);
    skinID = data ? data->selectedSkin : config->selectedSkin;
    characterID = data ? data->id : config->id;
}

void CharacterZombieBase::OnFirstFrame() {
    isShooting = false;
    isRunning = false;
    IdleUpdate();

    GameData* progress = GameData::I();
    if (progress) {
        // The roster entry comes first, because the saved data, the id, the skin and the stats row
        // are all reached through it.
        config = progress->GetConfigCharacterByType(type);
        if (!config) engine::Log::Error("Squad member " + KindName(type) + ": no roster entry");
    }
    if (progress && config) {
        ReadSkinAndIdFromProgress();
        if (!config->FirstStatsRow())
            engine::Log::Error("Squad member " + KindName(type) + ": the roster entry has no stats row");
        info = StatsRowForSavedLevel();
        if (config->FirstStatsRow()) ApplyStatsRow(info);
        // A skin the battle reports as newly unlocked for this character replaces the saved
        // choice. The check needs characterID, which ReadSkinAndIdFromProgress has just set, and
        // has to come before the two skin calls below.
        if (ISquadBattleState* battle = ISquadBattleState::Current();
            battle && battle->isNewHaveSkinUnlock() && battle->idCharForSkin() == characterID)
            skinID = battle->idNewSkinUnlock();
        SetSkin(skinID);
        SetSkinForSkeletonDead(skinID);
    } else {
        // No progress: the constructor's stats, no skin.
        characterID = static_cast<int>(type);
        dameShoot = originalDameShoot;
        percentCriticalDamage = originalPercentCriticalDamage;
        currentHealth = maxHealth;
        SetMaxHealth(maxHealth);
        moveSpeed = originalSpeed;
        if (aiPath) aiPath->SetMaxSpeed(isStopBotMoveCenter || !canMove ? 0 : moveSpeed);
        shootSpeed = originalShootSpeed;
        rangeFindEnemy = originalRangeFindEnemy;
    }

    // For these two kinds Pow and DePow still change shootSpeed, but leave the time scale of the
    // running animation alone.
    if (type == CharacterNameType::Witch || type == CharacterNameType::Flamethrower) canChangeShootSpeedAnim = false;
    if (FirebaseRemote::Exists()) powValue = FirebaseRemote::Instance()->powerIngame.powerValue;
    SetBulletNamePrefab();

    // Keeps a repeated call from registering the same callbacks twice; OnRemove clears the flag
    // again.
    if (!listening_) {
        EventDispatcher::RegisterListener(EventID::ChangeSkin, EventCallback(this, &CharacterZombieBase::OnChangeSkin));
        EventDispatcher::RegisterListener(EventID::UpdatePlayerStats,
                                          EventCallback(this, &CharacterZombieBase::OnUpdatePlayerStats));
        EventDispatcher::RegisterListener(EventID::ChangeSkinIngame,
                                          EventCallback(this, &CharacterZombieBase::OnChangeSkinIngame));
        listening_ = true;
    }
    // The radius starts at 1 and grows by half a unit per upgrade step: index 0 gives 1, index 3
    // gives 2.5.
    if (coll_Magnet && progress) coll_Magnet->SetRadius(static_cast<float>(progress->IndexUpgradeMagnet()) * 0.5f + 1);
}

void CharacterZombieBase::OnRemove() {
    if (!listening_) return;
    EventDispatcher::RemoveListener(EventID::ChangeSkin, EventCallback(this, &CharacterZombieBase::OnChangeSkin));
    EventDispatcher::RemoveListener(EventID::UpdatePlayerStats,
                                    EventCallback(this, &CharacterZombieBase::OnUpdatePlayerStats));
    EventDispatcher::RemoveListener(EventID::ChangeSkinIngame,
                                    EventCallback(this, &CharacterZombieBase::OnChangeSkinIngame));
    listening_ = false;
}

// ---------------------------------------------------------------------------
// Frame

void CharacterZombieBase::Tick() {
    if (isDead || isWin || isLose) return;
    // The order carries data. The joystick step settles whether the member is a bot, FindEnemy
    // sets the target, and the next three steps read both. Move runs before RotatePosShot, so a
    // shooting member turns towards the aim point left by the previous frame.
    GetDirectionMoveJoystick();
    FindEnemy();
    Move();
    RotatePosShot();
    ShootEnemy();
    HandleDebuffs();
    HandleBuffs();
}

void CharacterZombieBase::PhysicsTick() {
    // A bot is moved by its path agent, so the joystick velocity must not be written to its body
    // as well.
    if (isDead || isWin || isLose || isBot) return;
    if (canMove) CheckMoveVelocity();
}

void CharacterZombieBase::CheckMoveVelocity() {
    if (charRigidBody) charRigidBody->SetVelocity(directionMoveJoystick * moveSpeed);
}

void CharacterZombieBase::OnVisible() { onBecamVisible = true; }
void CharacterZombieBase::OnInvisible() { onBecamVisible = false; }

// ---------------------------------------------------------------------------
// Joystick and bot mode

void CharacterZombieBase::GetDirectionMoveJoystick() {
    // On the gate walk the target and speed are already chosen, and a push of the stick would
    // switch bot mode off halfway.
    if (isMoveToGate) return;
    ISquadBattleState* battle = ISquadBattleState::Current();
    // Without a battle the direction is zero, which counts as a released stick and turns the
    // member into a bot.
    directionMoveJoystick = battle ? battle->DirectionMoveJoystick() : engine::Vec2{};
    const bool idle = directionMoveJoystick.SqrLength() < kZeroDirectionSqr;
    // The switch is made only when the stick's state changes, so the agent is retargeted once on
    // release and not on each frame. Clearing the parked flag lets a member that stood before walk
    // to the squad's centre again.
    if (idle && !isBot) {
        isBot = true;
        isStopBotMoveCenter = false;
        SetTargetMainPlayerBot();
    } else if (!idle && isBot) {
        isStopBotMoveCenter = false;
        SetBot(false);
        return;
    }
    if (!isBot) return;
    if (battle && !battle->isPointFollowChange() && !isStopBotMoveCenter) {
        const engine::Vec2 me = Position2D();
        // A member parks within one unit of the centre. One further out parks when it touches a
        // member that is already parked, so standing spreads outwards from the centre and the
        // outer members do not keep pushing inwards.
        if (engine::Vec2::Distance(me, battle->PosCentralCharacter()) <= kStopNearFollowPoint) {
            isStopBotMoveCenter = true;
        } else {
            auto touching = engine::PhysicsWorld::Of(gameObject().world().engine())
                                .OverlapCircleAll({me.x, me.y + 1}, kTouchRadius, mainCharacterLayerMask);
            // The member's own collider can be among the hits, so a single hit proves no
            // neighbour; the loop below skips the member itself for the same reason.
            if (touching.size() >= 2) {
                for (engine::Collider* c : touching) {
                    CharacterZombieBase* other = MemberOf(c);
                    if (other && other != this && other->isStopBotMoveCenter) {
                        isStopBotMoveCenter = true;
                        break;
                    }
                }
            }
        }
    }
    // A member that may not move yet (placed, not started) stands as a bot too.
    if (aiPath) aiPath->SetMaxSpeed(isStopBotMoveCenter || !canMove ? 0 : moveSpeed);
}

// With a null target only the setter is cleared: no search starts, and the agent's movement flag
// is left alone. That is why the callers enable movement only for a target that exists.
void CharacterZombieBase::RetargetAgent(engine::Transform* target) {
    if (aiDestinationSetter) aiDestinationSetter->SetTarget(target);
    // Ask for the new path now rather than at the agent's next repath.
    if (target && aiPath) {
        aiPath->SetDestination(target->position());
        aiPath->SearchPath();
    }
}

void CharacterZombieBase::SetBot(bool bot) {
    isBot = bot;
    if (bot) {
        SetTargetMainPlayerBot();
        return;
    }
    // Target and movement are both switched off, which leaves the velocity written by PhysicsTick
    // as the member's only drive.
    if (aiDestinationSetter) aiDestinationSetter->SetTarget(nullptr);
    if (aiPath) aiPath->SetCanMove(false);
}

void CharacterZombieBase::SetTargetMainPlayerBot() {
    ISquadBattleState* battle = ISquadBattleState::Current();
    engine::Transform* target = battle ? battle->centralPosCharacter() : nullptr;
    // Set before retargeting, because RetargetAgent asks for a path at once.
    if (aiPath) aiPath->SetEndReachedDistance(endReachedDistanceWithMainPlayer);
    RetargetAgent(target);
    if (target && aiPath) aiPath->SetCanMove(true);
}

void CharacterZombieBase::StopBotMoveCenter() {
    // The flag is needed besides the zero speed: for a bot, GetDirectionMoveJoystick rewrites the
    // agent's speed from this flag each frame, so the speed alone would not last.
    isStopBotMoveCenter = true;
    if (aiPath) aiPath->SetMaxSpeed(0);
}

// Walks to a door at a fixed speed of 4. Only the current speed changes, so ResetSpeed brings the
// original back. isMoveToGate is not set here, so, unlike the gate walk, this one can be ended by
// a push of the joystick.
void CharacterZombieBase::SetFollowMoveDoor(engine::Transform* target, float endDistance) {
    isBot = true;
    moveSpeed = 4;
    if (aiPath) {
        aiPath->SetMaxSpeed(4);
        aiPath->SetEndReachedDistance(endDistance);
    }
    RetargetAgent(target);
    if (target && aiPath) aiPath->SetCanMove(true);
}

// ---------------------------------------------------------------------------
// Squad control

void CharacterZombieBase::ActiveStatus() {
    CharacterCanMove(true);
    canShoot = true;
    canAim = true;
}

void CharacterZombieBase::DisableStatus() {
    CharacterCanMove(false);
    canShoot = false;
    canAim = false;
}

// Idle is played whether movement is switched on or off, so the pose of the earlier state does not
// linger.
void CharacterZombieBase::CharacterCanMove(bool can) {
    canMove = can;
    if (characterAnimationControl) characterAnimationControl->SetAnimation(CharacterState::Idle, false, 1);
}

void CharacterZombieBase::SetSortingLayer(const std::string& layerName) {
    if (characterAnimationControl) characterAnimationControl->SetSortingLayer(layerName);
}

void CharacterZombieBase::SetTag(const std::string& tag) { gameObject().SetTag(tag); }

void CharacterZombieBase::SetBodyType(engine::BodyType bodyType) {
    if (charRigidBody) charRigidBody->SetBodyType(bodyType);
}

void CharacterZombieBase::SetSkinDefault() {
    if (characterAnimationControl) characterAnimationControl->SetSkin("Default");
}

void CharacterZombieBase::SetDefautNotGun() {
    SetSkinDefault();
    CharacterCanMove(true);
    canShoot = false;
    canAim = true;
}

void CharacterZombieBase::StartFindEnemy() {
    if (!gameObject().activeInHierarchy()) return;
    StartSequence("DelayTimeFindEnemy", DelayTimeFindEnemy());
}

engine::Sequence CharacterZombieBase::DelayTimeFindEnemy() {
    for (;;) {
        if (isDead || isWin || isLose) co_await engine::Wait::NextFrame();
        FindEnemy();
        co_await engine::Wait::Seconds(maxTimeUpdateFindEnemy);
    }
}

// Binds parts by the exact names of the direct children, so a renamed or more deeply nested child
// is not picked up. The agent, its destination setter, posSpawnBullet and aimTrans keep a value
// they already have; the other references are looked up afresh.
void CharacterZombieBase::SetupReference() {
    characterAnimationControl = GetComponent<CharacterAnimationController>();
    charCollider = GetComponent<engine::CapsuleCollider>();
    charRigidBody = GetComponent<engine::PhysicsBody>();
    if (!aiPath) aiPath = GetComponent<engine::PathAgent>();
    if (!aiDestinationSetter) aiDestinationSetter = GetComponent<engine::DestinationSetter>();
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& go = child->gameObject();
        const std::string& n = go.name();
        if (n == "CharacterAudioSource") {
            characterAudioControl = go.GetComponent<CharacterAudioController>();
        } else if (n == "ShieldSkeleton") {
            skeletonShield = go.GetComponent<engine::SkeletonAnimation>();
        } else if (n == "MainSkeleton") {
            mainSkeleton = go.GetComponent<engine::SkeletonAnimation>();
        } else if (n == "DeadSkeleton") {
            deadSkeleton = go.GetComponent<engine::SkeletonAnimation>();
        } else if (n == "Shadow") {
            shadowFakeSpriteRender = go.GetComponent<engine::SpriteRenderer>();
        } else if (n == "Magnet") {
            coll_Magnet = go.GetComponent<engine::CircleCollider>();
        } else if (n == "CanvasCharacter") {
            canvasCharacterController = go.GetComponent<CanvasCharacterController>();
        } else if (n == "PosSpawnBullet" && !posSpawnBullet) {
            posSpawnBullet = &go;
        } else if (n == "AimTrans" && !aimTrans) {
            aimTrans = &go;
        }
    }
    // Has to follow the loop, which is where mainSkeleton is bound.
    if (characterAnimationControl && mainSkeleton) characterAnimationControl->ChangeCharacterSkeleton(mainSkeleton.get());
    engine::PhysicsLayers& layers = engine::PhysicsWorld::Of(gameObject().world().engine()).layers();
    // This mask selects what FindEnemy searches for, not the squad: fellow members are looked up
    // through mainCharacterLayerMask, and wallLayerMask decides what blocks sight.
    characterLayerMask = layers.GetMask({"Character"});
    wallLayerMask = layers.GetMask({"Wall"});
    mainCharacterLayerMask = layers.GetMask({"CharacterMain"});
}

// ---------------------------------------------------------------------------
// Stats

void CharacterZombieBase::SetDameShoot(int64_t v) { originalDameShoot = dameShoot = std::max<int64_t>(0, v); }
// Like the setters beside it, this moves the original along with the current value, so the new
// number becomes the base that Pow multiplies and DePow returns to.
void CharacterZombieBase::SetPercentCriticalDamage(float v) { originalPercentCriticalDamage = percentCriticalDamage = v; }
void CharacterZombieBase::SetShootSpeed(float v) { originalShootSpeed = shootSpeed = v; }
void CharacterZombieBase::SetRangeFindEnemy(float v) { originalRangeFindEnemy = rangeFindEnemy = v; }

void CharacterZombieBase::SetMoveSpeed(float v) {
    moveSpeed = originalSpeed = v;
    if (aiPath) aiPath->SetMaxSpeed(v);
}

// Touches the current damage only, so DePow can still restore the original. Fractions are cut off
// and negatives become 0: 12.9 gives 12, -4 gives 0.
void CharacterZombieBase::ChangeDameShoot(float v) { dameShoot = DamageFromFloat(v); }

void CharacterZombieBase::ChangeMoveSpeed(float v) {
    moveSpeed = v;
    if (aiPath) aiPath->SetMaxSpeed(v);
}

// Counts from the original speed, so repeated calls do not add up: with an original of 5, calling
// it twice with 2 gives 7 both times.
void CharacterZombieBase::InscreaseSpeed(float v) { ChangeMoveSpeed(originalSpeed + v); }
void CharacterZombieBase::ResetSpeed() { ChangeMoveSpeed(originalSpeed); }

// Here p is a fraction and the result becomes the new original, so calls compound: a speed of 4
// raised by 0.5 becomes 6, and raised again becomes 9.
void CharacterZombieBase::InscreaseMaxSpeedWithPercent(float p) {
    moveSpeed = moveSpeed + moveSpeed * p;
    originalSpeed = moveSpeed;
    if (aiPath) aiPath->SetMaxSpeed(moveSpeed);
}

void CharacterZombieBase::InscreaseDameShootWithPercent(float p) {
    // The growth is cut to a whole number before it is added: 100 with p at 0.25 becomes 125,
    // while 7 with p at 0.1 stays 7. The sum stops at the 64-bit limit instead of wrapping to a
    // negative damage.
    const int64_t growth = TruncateToInt64(static_cast<float>(originalDameShoot) * p);
    originalDameShoot = std::max<int64_t>(0, SaturatingAdd(originalDameShoot, growth));
    dameShoot = originalDameShoot;
}

// Works from the original and leaves it alone, so a later call replaces an earlier one: an
// original of 100 with p at 0.5 gives 150 however often it is called.
void CharacterZombieBase::InscreaseCurrentDameShootWithPercent(float p) {
    const float base = static_cast<float>(originalDameShoot);
    dameShoot = DamageFromFloat(base * p + base);
}

void CharacterZombieBase::UpdateCharacterStats() {
    // Without a stats row (no progress owner, no roster entry) the member
    // keeps the stats it has rather than taking an empty row's zeros.
    if (config && config->FirstStatsRow()) {
        // Refreshed first, because StatsRowForSavedLevel takes the level from data.
        if (GameData* progress = GameData::I()) data = progress->GetCharacterData(config->id);
        info = StatsRowForSavedLevel();
        ApplyStatsRow(info);
    }
    SetCountBullet();
}

// The boosted stats are computed from their originals, so a second call before DePow does not
// stack. With powValue at 1.5, an original damage of 20 becomes 30 and stays 30.
void CharacterZombieBase::Pow() {
    percentCriticalDamage = powValue * originalPercentCriticalDamage;
    dameShoot = DamageFromFloat(powValue * static_cast<float>(originalDameShoot));
    shootSpeed = powValue * originalShootSpeed;
    if (isShooting && canChangeShootSpeedAnim && characterAnimationControl)
        characterAnimationControl->SetScaleCurrentAnim(1, shootSpeed);
    SetActiveVFXBuffDebuff(BuffDebuffType::PowBuff, true);
    if (characterAudioControl) characterAudioControl->ShotAudioClipNoAdd("PowerUp");
    UpdateStatsPrivate();
}

// Copies the originals back rather than dividing by powValue, so it also drops other temporary
// changes to damage, critical chance or fire rate.
void CharacterZombieBase::DePow() {
    percentCriticalDamage = originalPercentCriticalDamage;
    dameShoot = DamageFromFloat(static_cast<float>(originalDameShoot));
    shootSpeed = originalShootSpeed;
    if (isShooting && canChangeShootSpeedAnim && characterAnimationControl)
        characterAnimationControl->SetScaleCurrentAnim(1, shootSpeed);
    SetActiveVFXBuffDebuff(BuffDebuffType::PowBuff, false);
    if (characterAudioControl) characterAudioControl->ShotAudioClipNoAdd("PowerDown");
    UpdateStatsPrivate();
}

int64_t CharacterZombieBase::RandomDame() const {
    const int64_t d = dameShoot;
    if (d <= 0) return 1;
    // The lowest hit is 3 below the current damage but at least 1, so small values do not reach 0:
    // damage 10 starts at 7, damage 3 starts at 1.
    const int64_t lo = d <= 3 ? 1 : d - 3;
    // The range ends one above the damage because the fraction is cut off afterwards. Damage 10
    // draws between 7 and 11, which gives 7, 8, 9 and 10 equal shares; without the extra 1, a 10
    // would hardly ever come up.
    const float drawn = engine::Random::Range(static_cast<float>(lo), static_cast<float>(d) + 1.0f);
    return std::max<int64_t>(1, TruncateToInt64(drawn));
}

// The stat is used as a chance in percent: at 25, a draw of up to 0.25 makes the bullet critical.
bool CharacterZombieBase::IsBulletCritical() const { return engine::Random::Value() * 100.0f <= percentCriticalDamage; }

engine::Vec3 CharacterZombieBase::GetPosEnemyTarget() const {
    // Without a target the result is a default position, so a caller that must tell the two cases
    // apart has to check the target itself.
    return zombieTransformTarget ? zombieTransformTarget->transform().position() : engine::Vec3{};
}

// ---------------------------------------------------------------------------
// Skins

void CharacterZombieBase::SetSkin(int id) {
    // The controller may not be bound yet. An active object then waits for it in a sequence, while
    // an inactive one does not apply the skin to the skeleton at all.
    if (characterAnimationControl)
        characterAnimationControl->SetSkin(CharacterSkinPath::CharacterPath + std::to_string(id));
    else if (gameObject().activeInHierarchy())
        StartSequence("WaitSetSkinCharacter", WaitSetSkinCharacter(id));
    SetSkinPrivate();
}

// The id is passed by value, so the coroutine holds its own copy while it waits.
engine::Sequence CharacterZombieBase::WaitSetSkinCharacter(int id) {
    co_await engine::Wait::Until([this] { return static_cast<bool>(characterAnimationControl); });
    characterAnimationControl->SetSkin(CharacterSkinPath::CharacterPath + std::to_string(id));
}

std::string CharacterZombieBase::NameSkinSkeletonDead(int /*skinId*/) {
    skinID = std::min(skinID, 3);
    return CharacterSkinPath::CharacterDeadPath + DeadSkinPrefix(type) + std::to_string(skinID);
}

void CharacterZombieBase::SetSkinForSkeletonDead(int skinId) {
    const std::string name = NameSkinSkeletonDead(skinId);
    if (deadSkeleton) MixSkinManager::SetSkinSkeleton(deadSkeleton.get(), name);
}

void CharacterZombieBase::UpdateSkin() {
    if (!GameData::I()) return;
    ReadSkinAndIdFromProgress();
    // The live skin goes first because naming the corpse's skin caps skinID at 3. With a skinID of
    // 5 the body gets "B5" and the corpse a name ending in 3; in the other order the body would
    // get "B3".
    SetSkin(skinID);
    SetSkinForSkeletonDead(skinID);
    UpdateStatsWithChangeSkin();
}

void CharacterZombieBase::OnChangeSkin(engine::Component* /*sender*/, const std::any& param) {
    // The pointer form of any_cast yields null for another payload type instead of throwing, so
    // such an event is ignored. Members of other kinds hear the event too and drop out at the next
    // check.
    const auto* kind = std::any_cast<CharacterNameType>(&param);
    if (!kind || *kind != type) return;
    engine::Log::Info(KindName(type) + " Change Skin");
    UpdateSkin();
}

void CharacterZombieBase::OnUpdatePlayerStats(engine::Component* /*sender*/, const std::any& param) {
    const auto* kind = std::any_cast<CharacterNameType>(&param);
    if (!kind || *kind != type) return;
    engine::Log::Info(KindName(type) + " Update Stats");
    UpdateCharacterStats();
    FXUpgrade();
}

void CharacterZombieBase::OnChangeSkinIngame(engine::Component* /*sender*/, const std::any& param) {
    // The payload is a list with the character id first and the skin id second: {4, 2} puts skin 2
    // on the member whose characterID is 4. Saved progress is not consulted, unlike in UpdateSkin.
    const auto* ids = std::any_cast<std::vector<int>>(&param);
    if (!ids || ids->size() < 2 || isDead) return;
    if ((*ids)[0] != characterID) return;
    skinID = (*ids)[1];
    SetSkin(skinID);
    SetSkinForSkeletonDead(skinID);
    if (PoolingManager::Exists()) {
        const engine::Vec3 p = transform().position();
        if (engine::GameObject* fx = PoolingManager::Instance()->GetObject(NamePrefabPool::StarExplosionVFX,
                                                                            engine::Vec3{p.x, p.y + 1, 0}))
            PoolingManager::Instance()->DisableObject(fx, 2);
    }
}

void CharacterZombieBase::FXUpgrade() {
    if (PoolingManager::Exists()) {
        if (engine::GameObject* fx =
                PoolingManager::Instance()->GetObject(NamePrefabPool::UpgradeZone, transform().position()))
            PoolingManager::Instance()->DisableObject(fx, 3);
    }
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("LevelUpgrade");
}

// ---------------------------------------------------------------------------
// Shooting poses

void CharacterZombieBase::Idle() {
    if (!gameObject().activeInHierarchy()) return;
    // A member that has stopped shooting waits for its last shot to play out and then takes the
    // full idle; one still shooting gets the legs-only idle after a short pause. Stopping the
    // sequence of the same name first restarts the wait instead of running two.
    if (!isShooting) {
        StopSequence("WaitEndAnimShooting");
        StartSequence("WaitEndAnimShooting", WaitEndAnimShooting());
    } else {
        StopSequence("WaitEndAnimShootingIdle");
        StartSequence("WaitEndAnimShootingIdle", WaitEndAnimShootingIdle());
    }
}

void CharacterZombieBase::PlayWinDanceOrIdle(const std::string& idleName) {
    if (!characterAnimationControl) return;
    // Read when the wait is over, not when it began, so a level won in the meantime still leads to
    // the dance.
    if (isWin) {
        characterAnimationControl->SetAnimation(Utils::GetRandom(CharacterState::Dances), true, 1);
        if (characterAudioControl) characterAudioControl->ShotAudioClip("Yeah");
    } else {
        characterAnimationControl->SetAnimation(idleName, true, 1);
    }
}

engine::Sequence CharacterZombieBase::WaitEndAnimShooting() {
    // Clearing the tracks before this flag is set would cut the last shot animation short.
    co_await engine::Wait::Until([this] { return endAnimShooting; });
    if (characterAnimationControl) characterAnimationControl->ClearTrack();
    PlayWinDanceOrIdle(CharacterState::Idle);
}

engine::Sequence CharacterZombieBase::WaitEndAnimShootingIdle() {
    co_await engine::Wait::Seconds(0.05);
    PlayWinDanceOrIdle(CharacterState::IdleLeg);
}

// Changes the pose at once, without the waits of Idle(). While shooting only the legs are changed,
// and the tracks are cleared only when no shot animation is left to finish.
void CharacterZombieBase::IdleUpdate() {
    if (!characterAnimationControl) return;
    if (isShooting) {
        characterAnimationControl->SetAnimation(CharacterState::IdleLeg, true, 1);
        return;
    }
    if (endAnimShooting) characterAnimationControl->ClearTrack();
    characterAnimationControl->SetAnimation(CharacterState::Idle, true, 1);
}

// The strings are the keys under which Idle() starts its two waits, so they must match the names
// used there.
void CharacterZombieBase::StopWaitIdleEndAnimShooting() {
    StopSequence("WaitEndAnimShooting");
    StopSequence("WaitEndAnimShootingIdle");
}

// ---------------------------------------------------------------------------
// Targeting, aim and firing

void CharacterZombieBase::FindEnemy() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    const engine::Vec2 me = Position2D();
    // Positions lie at the feet, so the search circle and the start of the sight line are raised
    // by one unit; the far end of the line is raised by the same amount.
    const engine::Vec2 eye{me.x, me.y + 1};
    listColliderZombie = physics.OverlapCircleAll(eye, rangeFindEnemy, characterLayerMask);
    if (listColliderZombie.empty()) {
        zombieTransformTarget.Reset();
        return;
    }
    listZombieFinded.clear();
    // The nearest target in sight wins (the earlier one found on equal
    // distances). Testing sight nearest first finds the same target as
    // testing every candidate, but casts a ray only until the first clear
    // line: a member facing a crowd casts one or two rays, not forty.
    searchCandidates_.clear();
    const engine::Vec3 feet = transform().position();
    for (engine::Collider* collider : listColliderZombie) {
        engine::GameObject& object = collider->gameObject();
        // One entry per object: a second target component would add the
        // same object at the same distance again.
        for (const auto& component : object.components()) {
            auto* target = dynamic_cast<SquadTarget*>(component.get());
            if (!target || !target->IsAlive()) continue;
            // A member that is on screen takes only targets that are on screen too; one that is
            // itself off screen may pick either.
            if (onBecamVisible && !target->onBecamVisible()) continue;
            searchCandidates_.push_back({&object, engine::Vec3::Distance(object.transform().position(), feet)});
            break;
        }
    }
    // A stable sort keeps the order of the physics query for equal distances, which std::sort does
    // not promise.
    std::stable_sort(searchCandidates_.begin(), searchCandidates_.end(),
                     [](const SearchCandidate& a, const SearchCandidate& b) { return a.distance < b.distance; });
    // With candidates at distances 2, 4 and 6 and a wall in front of the first, the ray to 2 is
    // blocked, the ray to 4 is clear and ends the loop, and 6 is not tested.
    for (const SearchCandidate& candidate : searchCandidates_) {
        const engine::Vec3 p = candidate.object->transform().position();
        if (physics.LineBlocked(eye, {p.x, p.y + 1}, wallLayerMask)) continue;
        listZombieFinded.emplace_back(candidate.object);
        break;
    }
    // The list holds at most one object by now, so this step picks no further and only turns the
    // list into the target.
    zombieTransformTarget = GetClosestEnemy(listZombieFinded);
    if (zombieTransformTarget) {
        auto* target = zombieTransformTarget->GetComponent<SquadTarget>();
        // Kept for RotatePosShot, which aims one unit above the position of a zombie but straight
        // at the position of other targets.
        targetIsZombie = target && target->TargetKind() == SquadTarget::Kind::Zombie;
    }
}

engine::GameObject* CharacterZombieBase::GetClosestEnemy(const std::vector<engine::Ref<engine::GameObject>>& list) const {
    return engine::NearestTo(transform().position(), list);
}

void CharacterZombieBase::RotatePosShot() {
    if (isDoingMission || !aimTrans) return;
    std::optional<engine::Vec2> point;
    if (engine::GameObject* target = zombieTransformTarget.get()) {
        const engine::Vec3 p = target->transform().position();
        point = targetIsZombie ? engine::Vec2{p.x, p.y + 1} : engine::Vec2{p.x, p.y};
    } else if (directionMoveJoystick.SqrLength() >= kZeroDirectionSqr) {
        const engine::Vec2 me = Position2D();
        // Without a target the aim point lies ahead in the stick's direction: from (2, 3) with the
        // stick at (1, 0) it is (7, 4), five units along and one up.
        point = engine::Vec2{me.x + 5 * directionMoveJoystick.x, me.y + 5 * directionMoveJoystick.y + 1};
    }
    // With neither a target nor a stick direction there is no point, and the aim stays where it
    // was. A point of exactly (0, 0) is treated the same way.
    if (point && !(*point == engine::Vec2{0, 0})) aimTrans->transform().SetPosition({point->x, point->y, 0});
}

void CharacterZombieBase::ShootEnemy() {
    // With canShoot off, StopShoot is not called either, so code that clears the flag during a
    // burst has to end the burst itself, as SetBotMoveToPos does with isShooting.
    if (!canShoot) return;
    ISquadBattleState* battle = ISquadBattleState::Current();
    // In this state Shoot is called with or without a target; in the home state below a target is
    // required.
    if (battle && battle->isShoot()) {
        Shoot();
    } else if (battle && battle->isIdleShootInHome()) {
        if (HaveZombieTarget())
            Shoot();
        else
            StopShoot();
    } else {
        StopShoot();
    }
}

// ---------------------------------------------------------------------------
// Movement

void CharacterZombieBase::Move() {
    if (!canMove) return;
    SetAnimationMove();
    float posX = 0;
    if (engine::GameObject* target = zombieTransformTarget.get()) {
        // A shooting member faces its aim point so that body and shot agree; otherwise it faces
        // the target. Only the sign of the difference matters to SetScale while there is a target.
        const float x = (isShooting && aimTrans) ? aimTrans->transform().position().x : target->transform().position().x;
        posX = x - transform().position().x;
    } else if (isBot) {
        posX = aiPath ? aiPath->velocity().x : 0;
    } else {
        posX = directionMoveJoystick.x;
    }
    SetScale(posX);
}

void CharacterZombieBase::SetAnimationMove() {
    const bool agentMoves = isBot && aiPath && aiPath->canMove();
    const engine::Vec2 v = agentMoves ? aiPath->velocity() : (charRigidBody ? charRigidBody->velocity() : engine::Vec2{});
    // A bot whose agent is switched off counts as running from a lower speed: a drift of 0.3 is
    // running there but standing in the other cases.
    const float still = (isBot && !agentMoves) ? 0.1f : 0.5f;
    if (std::fabs(v.x) < still && std::fabs(v.y) < still) {
        // The idle is started only on the change from running to standing, so it does not begin
        // anew on each still frame.
        if (isRunning) {
            isRunning = false;
            IdleUpdate();
        }
        return;
    }
    isRunning = true;
    const float f = mainSkeleton ? mainSkeleton->transform().localScale().x : kFacingScale;
    const float vx = v.x;
    bool forward = false;
    if (!isBot) {
        // The sign of the skeleton's x scale is its facing. Moving right at 2 with a positive
        // scale is a forward run; with a negative scale, as when the target is on the left, it is
        // a backward run. Movement that is almost purely vertical counts as forward.
        forward = (vx >= 0.1f && f > 0) || (vx <= -0.1f && f < 0) || (vx >= -0.1f && vx <= 0.1f && f != 0);
    } else if (agentMoves) {
        // A path-following bot without a target has nothing to back away from, so it runs forward
        // even on a frame where SetScale, which comes later, has not turned it yet.
        forward = (vx >= 0.1f && f >= 0) || (vx < -0.1f && f < 0) || (vx >= -0.1f && vx <= 0.1f && f != 0) ||
                  !HaveZombieTarget();
    } else {
        forward = (vx >= 0 && f >= 0) || (vx <= 0 && f <= 0);
    }
    if (!characterAnimationControl) return;
    // The legs keep pace with the speed but stay between normal and double rate. With
    // valueCoreMoveSpeedAnim at 0.25, a speed of 6 gives 1.5 and a speed of 10 is held at 2.
    const float timeScale = std::clamp(moveSpeed * valueCoreMoveSpeedAnim, 1.0f, 2.0f);
    characterAnimationControl->SetAnimation(forward ? CharacterState::RunLeg : CharacterState::RunBackLeg, true,
                                            timeScale);
    // The legs may start running while a shot plays out, but the running overlay waits until
    // shooting has stopped and its last animation has ended.
    if (!isShooting && endAnimShooting)
        characterAnimationControl->AddAnimation(characterAnimationControl->runGunAnimationReference, true, 1,
                                                timeScale);
}

void CharacterZombieBase::SetScale(float posX) {
    if (!mainSkeleton) return;
    // A bot without a target ignores sideways speeds up to 0.5, so small corrections of its path
    // do not flip it back and forth. A posX of exactly 0 keeps the facing for everyone.
    if (isBot && !HaveZombieTarget() && std::fabs(posX) <= 0.5f) return;
    engine::Transform& body = mainSkeleton->transform();
    if (posX > 0)
        body.SetLocalScale({kFacingScale, kFacingScale, kFacingScale});
    else if (posX < 0)
        body.SetLocalScale({-kFacingScale, kFacingScale, kFacingScale});
}

// ---------------------------------------------------------------------------
// The gate walk

void CharacterZombieBase::SetBotMoveToPos(engine::Transform* gate) {
    // From here on the joystick is locked out. The walk finishes in one of three ways: at once
    // when the gate is within one unit, through the waiting sequence, or without a dance when the
    // object is inactive and the sequence is not started.
    isMoveToGate = true;
    isBot = true;
    canShoot = false;
    isShooting = false;
    DisableStatusPrivate();
    if (characterAnimationControl) characterAnimationControl->SetAnimation(CharacterState::Idle, true, 1);
    gateTrans = gate ? &gate->gameObject() : nullptr;
    if (aiPath) {
        // The agent heads for the gate itself; arrival is judged by the distance checks below and
        // in WaitMoveGateCompleted.
        aiPath->SetEndReachedDistance(0);
        // A parked bot has an agent speed of 0, and GetDirectionMoveJoystick no longer refreshes
        // it once isMoveToGate is set, so the speed is restored here.
        aiPath->SetMaxSpeed(moveSpeed);
        aiPath->SetIsStopped(false);
    }
    RetargetAgent(gate);
    if (gate && aiPath) aiPath->SetCanMove(true);
    if (gate && engine::Vec2::Distance(Position2D(), gate->position().xy()) <= kGateReachedAtOnce) {
        SetStatusMoveGateCompleted();
        return;
    }
    if (gameObject().activeInHierarchy())
        StartSequence("WaitMoveGateCompleted", WaitMoveGateCompleted());
    else
        SetStatusMoveGateCompleted(false);
}

engine::Sequence CharacterZombieBase::WaitMoveGateCompleted() {
    // Each member draws its own arrival distance, so the squad does not stop on one common circle
    // around the gate.
    const float reach = engine::Random::Range(1.0f, 1.5f);
    const engine::Clock& clock = gameObject().world().engine().clock();
    const double deadline = clock.time() + maxTimeMoveToGate;
    for (;;) {
        // The gate is checked anew each frame because it may be missing. Arrival is tested before
        // the deadline, so a member that gets there on the last frame still dances.
        if (gateTrans && engine::Vec2::Distance(Position2D(), gateTrans->transform().position().xy()) <= reach) {
            SetStatusMoveGateCompleted();
            co_return;
        }
        // A member that cannot get there (blocked, pushed away, no gate)
        // still leaves, so the level's end never hangs on it.
        if (clock.time() >= deadline) {
            SetStatusMoveGateCompleted(false);
            co_return;
        }
        co_await engine::Wait::NextFrame();
    }
}

void CharacterZombieBase::SetStatusMoveGateCompleted(bool dance) {
    // The first completion wins; a later one would start the dance and the teleport over again.
    if (isTransitionTeleport) return;
    // Pending waits, such as those started by Idle(), would otherwise wake up during the dance and
    // replace its pose.
    StopAllSequences();
    engine::CancelInvoke(*this);
    canMove = false;
    isTransitionTeleport = true;
    isRunning = false;
    if (aiPath) {
        aiPath->SetCanMove(false);
        aiPath->SetIsStopped(true);
    }
    if (charRigidBody) {
        // The member is brought to rest before its body turns static, and its collider goes off
        // afterwards, so it neither drifts nor stands in the way of others still walking to the
        // gate.
        charRigidBody->SetVelocity({});
        charRigidBody->SetBodyType(engine::BodyType::Static);
    }
    if (charCollider) charCollider->SetEnabled(false);
    CharacterAnimationController* anim = characterAnimationControl.get();
    if (anim) anim->ClearTrack();
    // Without a dance or an animation controller no completion callback would follow, so the
    // teleport is made directly.
    if (!dance || !anim) {
        TeleportCharacter();
        return;
    }
    if (characterAudioControl) characterAudioControl->ShotAudioClip("Yeah");
    const std::string chosen = Utils::GetRandom(CharacterState::Dances);
    auto afterDance = [this] {
        // The controller is looked up again rather than captured from above, because this runs
        // when the dance has ended and the controller may be gone by then.
        CharacterAnimationController* a = characterAnimationControl.get();
        if (a && a->HasAnimation(CharacterState::Idle4))
            a->SetAnimation(CharacterState::Idle4, false, 1, [this] { TeleportCharacter(); });
        else
            TeleportCharacter();
    };
    // A skeleton without the pose goes straight on, so no member is left
    // waiting for a completion that never comes.
    if (anim->HasAnimation(chosen))
        anim->SetAnimation(chosen, false, 1, afterDance);
    else
        afterDance();
}

void CharacterZombieBase::TeleportCharacter() {
    // Dance callbacks and direct calls both lead here; the flag makes sure the battle hears of
    // this member once.
    if (teleported_) return;
    teleported_ = true;
    if (PoolingManager::Exists()) {
        const engine::Vec3 p = transform().position();
        if (engine::GameObject* fx = PoolingManager::Instance()->GetObject(NamePrefabPool::CharacterTeleportVFX,
                                                                            engine::Vec3{p.x, p.y + 0.9f, 0})) {
            // The effect's skeleton is expected on its first child; an effect without children is
            // still shown and given back to the pool.
            if (engine::Transform* first = fx->transform().GetChild(0))
                MixSkinManager::SetAnimation(first->gameObject().GetComponent<engine::SkeletonAnimation>(), "1",
                                             false, 1);
            PoolingManager::Instance()->DisableObject(fx, 2);
        }
    }
    // The member is hidden by its opacity and shadow instead of being deactivated, so its own
    // sound source can still play the teleport sound below.
    if (characterAnimationControl) characterAnimationControl->SetOpacity(0);
    if (shadowFakeSpriteRender) shadowFakeSpriteRender->SetEnabled(false);
    DisableAllVFX();
    if (characterAudioControl) characterAudioControl->ShotAudioClip("TeleportCharacter");
    // Reported last, so whatever the battle does in response finds the member already hidden.
    if (ISquadBattleState* battle = ISquadBattleState::Current()) battle->CharacterTeleted();
}
