#pragma once
// The battle state of the play scene "GamePlay": one component of the scene,
// made again with every load of it, so each battle and each visit of the
// home menu starts from a fresh one (only the class-wide loss count and the
// popup mute carry over).
//
// It keeps the squad lists every other battle component reads, the play,
// win and loss flags and the battle's counters; runs the win road (the
// squad walks through the exit gate and teleports, the win popup 1 s after
// `Win`) and the lose road (the revive popup 2 s after `Lose`) and performs
// a revive; keeps the battle's news for the home view, the end-of-battle
// bonus fractions and item slot 3; mutes the battle's sounds while a home
// popup that asks for it is open. It also moves the squad's follow point,
// places the lock-on marker and chooses the joystick
// (ZombieModeManagerFollow.cpp).
//
// The win road cannot hang: a member that joins the squad during the gate
// walk is sent to the gate too, and a revive during the walk sends the
// members that have not reached the gate there again and restarts the wait
// for the teleports; the revive's completion check lets a bonus level whose
// time ran out while the squad was down end as won.
//
// Squad members reach it through ISquadBattleState, registered while it
// lives. The display (IBattleDisplay), the level director (PhaseManager),
// the mission manager, the camera wrapper and the sound manager are used
// when they exist and skipped otherwise. Main thread only; delays are
// scaled time.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/CharacterZombieBase.h"
#include "combat/SquadBattleState.h"
#include "combat/ZombieBattleState.h"
#include "combat/ZombieModeManagerAudio.h"
#include "data/GameTypes.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/services/Platform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Joystick.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class ZombieModeManager : public SingletonBehaviour<ZombieModeManager>,
                          public IZombieBattleState,
                          public ZombieModeManagerAudio,
                          public ISquadBattleState {
public:
    static constexpr double kShowWinDelay = 1;   // s from Win() to the win popup
    static constexpr double kShowLoseDelay = 2;  // s from Lose() to the revive popup
    static constexpr double kCheerDelay = 1;     // s from a death to "Cheer"
    static constexpr double kCheerRest = 2;      // s after "Cheer" before another may start
    static constexpr float kFollowSpeed = 100;   // follow point, units a second
    static constexpr float kLockOnAboveZombie = 0.75f;
    static constexpr float kLockOnAboveBoss = 1.5f;

    // ---- Joystick ----
    engine::Ref<engine::Joystick> joystick;  // the one in use
    engine::Ref<engine::Joystick> fixedJoystick, floatingJoystick;
    bool isJoystickMove = true;

    bool isCheer = false;
    engine::Ref<engine::Camera> mainCamera;

    // ---- Squad lists (members in play / alive in joining order / their objects) ----
    std::vector<engine::Ref<CharacterZombieBase>> listPlayer;
    std::vector<engine::Ref<CharacterZombieBase>> listPlayerAlive;
    // The objects whose transforms are the alive members', in the same order.
    std::vector<engine::Ref<engine::GameObject>> listCharacterAliveTrans;
    engine::Ref<CharacterZombieBase> characterDeadFinal;  // the member a revive brings back
    engine::Ref<CharacterZombieBase> characterPowing;

    // ---- Flags and counters ----
    bool isPlayGame = false;
    bool isWin = false;
    bool isLose = false;
    int64_t coinCollect = 0;
    int64_t boomCollect = 0;
    bool IsDoorEndOpen = false;
    int32_t score = 0;
    int32_t usedItemCount = 0;
    int32_t usedMissionCount = 0;

    // ---- Follow point (ZombieModeManagerFollow.cpp) ----
    engine::Vec3 currentPosCentralMove;  // where the follow point is heading
    float rangeFindPointCharacter = 3;
    int32_t countCharacterTeleted = 0;
    // Layers searched for zombies; the "Character" layer unless set.
    engine::LayerMask characterLayerMask = 0;
    float rangeFindEnemy = 15;
    float rangeFindEnemyLockOn = 11;

    // ---- Item slot 3 and the power cycle ----
    ItemIngameType itemCollectTypeSlot3 = ItemIngameType::None;
    int32_t countDownTimePow = 0;
    int32_t countDownTimeDePow = 0;
    int32_t limitTimeDeBuff = 5;
    int32_t limitTimeBuff = 5;

    // ---- Lock-on marker ----
    engine::Ref<engine::GameObject> lockOnObj;
    engine::Ref<engine::SkeletonAnimation> lockOnSkeleton;
    engine::Ref<engine::GameObject> lastZombieTargetLockOn;

    // ---- End-of-battle bonus and team bonuses granted by boosters ----
    float percentIncreaseCoinEndgame = 0;
    float percentIncreaseTotalDamageTeamate = 0;
    float percentIncreaseHPTeamate = 0;
    float percentIncreaseSpeedTeamate = 0;

    // ---- News for the home view ----
    bool newCharacterAvailable = false;
    int32_t idNewCharacterRescue = 0;
    bool isFreeSkin = false;

    // ---- Class-wide (for the life of the run) ----
    static inline engine::services::RunScoped<int32_t> lastLevelPlay{0};
    static inline engine::services::RunScoped<int32_t> totalCountLoseWithLevel{0};

    // ---- Engine callbacks ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnRemove() override;
    void PhysicsTick() override;

    // ---- ISquadBattleState ----
    engine::Transform* centralPosCharacter() const override;
    engine::Vec2 PosCentralCharacter() const override;
    bool isPointFollowChange() const override { return isPointFollowChange_; }
    engine::Vec2 DirectionMoveJoystick() const override;
    bool isShoot() const override { return isShoot_; }
    bool isIdleShootInHome() const override { return isIdleShootInHome_; }
    bool isNewHaveSkinUnlock() const override { return isNewHaveSkinUnlock_; }
    int idCharForSkin() const override { return idCharForSkin_; }
    int idNewSkinUnlock() const override { return idNewSkinUnlock_; }
    void RemovePlayerToList(CharacterZombieBase* member) override;
    void CharacterTeleted() override;
    void RemoveCurrentMission() override;
    // What the zombies chase: the living members' objects, in joining order.
    std::vector<engine::GameObject*> AliveMemberObjects() const override;

    // The display's shoot control (GamePlayUI::ShootButton) is its only writer.
    void SetShoot(bool held) { isShoot_ = held; }
    // The battle-scene menu clears it when a level starts.
    void SetIdleShootInHome(bool on) { isIdleShootInHome_ = on; }
    // The follow point's object (the scene's; one is made at creation).
    void SetCentralPosCharacter(engine::GameObject* point);

    // ---- Squad lists ----
    // Adds the member to every list it is missing from; then the teammate
    // cap check. During the gate walk a member new to the squad walks to the
    // gate at once.
    void AddPlayerToList(CharacterZombieBase* member);
    bool HasCharacterStartSpawn(int id) const;
    std::vector<int> ListIdCharacterAliveCanGetSkin() const;
    bool AllCharacterFullHealth() const;
    void SetAllCharacterStatus(bool active);
    void SetPlayerCanShoot(bool canShoot);
    void SetPlayerCanMove(bool canMove);
    void SetPlayerLayer(const std::string& sortingLayer);

    // ---- Play ----
    void PlayGame();
    void ResetAll();

    // ---- Counters ----
    void CollectCoin(int64_t value) { coinCollect += value; }
    // coinCollect plus the end-of-battle bonus on it (truncated).
    int64_t coinCollectEndGame() const;
    void CollectBoom(int64_t value);
    void InscreaseScore(int value) { score += value; }

    // ---- End of battle ----
    void Win();
    void Lose();
    void ShowWin();
    void ShowLose();
    void CheckCharacterDead();
    void StopCharacterAlive();
    // Brings back the member that died last (nothing when none is dead).
    void Revive();
    // Every alive member walks to `gate` and teleports; the wait for the
    // teleports (re)starts.
    void SetAllCharacterMoveCenterGateComplete(engine::Transform* gate);
    // The gate of the walk under way, or null.
    engine::Transform* gateWalkTarget() const;
    void BeNormal();

    // ---- Loss count per level ----
    void CheckCountLose();
    void ResetCountLose() { totalCountLoseWithLevel = 0; }
    void CheckLastLevelPlay();
    bool IsLoseSetEasyLevel() const { return totalCountLoseWithLevel > 1; }

    // ---- News for the home view ----
    void CheckNewCharacterRescue(int id);
    void CheckNewCharacterRescue();
    void SetNewSkinUnlock(int idChar, int idSkin);
    void CheckNewSkinCompleted();

    // ---- Booster bonuses ----
    void SetPercentIncreaseCoinEndgame();
    void SetPercentIncreaseTotalDamageTeamate();
    void SetPercentIncreaseHPTeamate();
    void SetPercentIncreaseSpeedTeamate();

    // ---- Item slot 3 ----
    // Stores the booster and shows it on the display's third button; refused
    // (the booster is lost) while the slot holds one.
    void CollectItemSlot3(ItemIngameType itemType);
    void SetItemCollectSlot3(ItemIngameType itemType) { itemCollectTypeSlot3 = itemType; }
    bool CheckItemSlot3Available() const { return itemCollectTypeSlot3 != ItemIngameType::None; }

    // ---- In-level items (ZombieModeManagerItems.cpp) ----
    static constexpr float kItemFindRange = 15;       // the items aim at a zombie this close to the follow point
    static constexpr double kRocketInterval = 0.2;    // s between two rockets of a rain
    static constexpr float kRocketMissRadius = 3;     // rockets fall this close to the follow point without a zombie
    static constexpr double kItemEffectLifetime = 3;  // s a shockwave, rocket or heal effect stays out
    // Fires one item of `type`: counts the use, runs its effect and, but for
    // Heal and RocketRain, frees item slot 3. The stock is not touched (the
    // item buttons take one through TakeItemFromStock first; an ad chest's
    // heal is free). A kind that is no usable item logs a warning and does
    // nothing else.
    void UseItemIngame(ItemIngameType type);
    // Takes one item of `type` from the saved stock and posts UpdateItem;
    // false (nothing taken, nothing posted) when the stock is empty.
    bool TakeItemFromStock(ItemIngameType type);
    void HealItem();
    void SpawnShockWare();
    void SpawnRocketRain();
    void SpawnBlackHole();
    void SpawnFreezeArea();
    void ActiveShieldCharacter();
    // Drops TotalRocketOneTime rockets, kRocketInterval apart, each aimed anew.
    engine::Sequence WaitSpawnRocketRain();

    // ---- Battle audio ----
    void CheckPopupCloseEnableAudio();

    // ---- Power cycle (nothing starts it) ----
    void Pow(int index);
    void DeBuffPow(int index);
    engine::Sequence DelayPow();
    engine::Sequence CountTimePow();
    engine::Sequence CountTimeDePow(int index);

    // ---- Follow point, lock-on, joystick, camera (ZombieModeManagerFollow.cpp) ----
    void SetPosCentralCharacter(engine::Vec2 position);
    engine::Transform* TransPosCentralCharacter() const { return centralPosCharacter(); }
    engine::Transform* TransPointCharacterFollow() const;
    void SetStartPosCentral(float x, float y);
    // The joystick kind in force: the player's saved choice once made in the
    // settings, else the remote SettingConfig.FixedJoystick.
    static bool IsFixedJoystickSetting();
    void ChangeJoystick();
    void SetJoystick(bool move) { isJoystickMove = move; }
    void ActiveJoystick(bool active);
    void ActiveJoystickObject(bool active);
    engine::GameObject* EnemyFinded(float range) const;
    engine::GameObject* GetClosestEnemy(const std::vector<engine::GameObject*>& list) const;
    static engine::Vec3 FindCenterOfTransforms(const std::vector<engine::GameObject*>& list);
    static engine::Vec3 FindCenterOfTransforms(const std::vector<CharacterZombieBase*>& list);
    bool OnceCharacterStopMoveCentralPos() const;
    // The camera size for the number of alive members (no code calls it).
    void CheckSizeCameraWithCharacterAlive();
    void CalculateCentralPosCharacter();
    void ShowLockOn();
    // The size the camera rule gives for `alive` members.
    static float SizeCameraForAlive(int alive);

    engine::GameObject* pointCharacterFollow() const { return pointCharacterFollow_.get(); }
    void SetPointCharacterFollow(engine::GameObject* point) { pointCharacterFollow_ = point; }

private:
    void OnPlayerDead(engine::Component* sender, const std::any& param);
    void OnWin(engine::Component* sender, const std::any& param);
    void OnLose(engine::Component* sender, const std::any& param);
    void OnUpdateSetting(engine::Component* sender, const std::any& param);
    void OnPlayerRevive(engine::Component* sender, const std::any& param);
    void OnShowPopupMute(engine::Component* sender, const std::any& param);
    void OnClosePopupUnMute(engine::Component* sender, const std::any& param);
    void RegisterListeners(bool add);

    engine::Sequence DelayCheerAudio();
    engine::Sequence WaitCharacterTeleted();
    void StartWaitCharacterTeleted();
    // Drops members whose objects were destroyed; keeps the lists in step.
    void PruneLists();
    void HideLockOn();
    std::vector<engine::GameObject*> AliveObjects() const;

    bool isShoot_ = false;
    bool isIdleShootInHome_ = true;
    bool isPointFollowChange_ = false;
    bool isNewHaveSkinUnlock_ = false;
    int idNewSkinUnlock_ = 0;
    int idCharForSkin_ = 0;
    bool listening_ = false;
    engine::Ref<engine::GameObject> centralPosCharacter_;
    engine::Ref<engine::GameObject> pointCharacterFollow_;
    // The gate of the walk under way (set by the walk, kept to the end).
    engine::Ref<engine::GameObject> gateWalk_;
};
