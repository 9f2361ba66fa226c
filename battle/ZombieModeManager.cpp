/*
 * Turns battle events into state changes on the squad lists and the result flags. Deaths, wins,
 * losses and revives arrive as events. A death that leaves no one alive posts Lose, whose listener
 * sets the flag, stops the squad and schedules a popup, and Revive undoes that and posts
 * PlayerRevive, which resets the members' stats. The gate walk ends in a wait that compares the
 * teleport count with the living members. The lists hold weak entries, so the code that changes or
 * counts them prunes first, and loops that call into members often run over a copy.
 */
#include "battle/ZombieModeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/BattleDisplay.h"
#include "battle/CameraController.h"
#include "battle/HomePopupNews.h"
#include "battle/MissionIngameManager.h"
#include "battle/DarkModeControl.h"
#include "battle/PhaseManager.h"
#include "data/GameData.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/DelayedCalls.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

namespace {

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    // Compares the stored pointer and does not ask whether the object still lives, which is why
    // AddPlayerToList prunes before it searches.
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Raw() == item; });
}

}  // namespace

// ---- Life cycle -----------------------------------------------------------

void ZombieModeManager::OnCreate() {
    // An instance that fails this check registers nothing and creates no follow point.
    if (!CheckInstance()) return;
    ISquadBattleState::Register(this, this);
    IZombieBattleState::Register(this, this);
    // A point already set is kept. One must exist by the first frame, when the camera and the
    // darkness overlay are told to follow it.
    if (!centralPosCharacter_) {
        engine::GameObject* point = gameObject().world().CreateObject("CentralPosCharacter");
        centralPosCharacter_ = point;
    }
    // A mask of 0 means that none was set, so a mask chosen beforehand survives.
    if (characterLayerMask == 0)
        characterLayerMask = engine::PhysicsWorld::Of(gameObject().world().engine()).layers().GetMask({"Character"});
    RegisterListeners(true);
    CanvasManager::Init("Prefabs/UI/", "MainUI/GameplayMenu");
    if (AudioManager::Exists()) AudioManager::Instance()->PlayMusic("BGMenu");
}

void ZombieModeManager::OnFirstFrame() {
    // Both joysticks are fetched before ChangeJoystick runs, because it picks the one in use from
    // them.
    if (IBattleDisplay* display = IBattleDisplay::Current()) {
        floatingJoystick = display->floatingJoystick();
        fixedJoystick = display->fixedJoystick();
    }
    ChangeJoystick();
    IsDoorEndOpen = false;
    if (CameraController::Exists()) CameraController::Instance()->SetFollowPlayer(centralPosCharacter());
    // The darkness overlay of dark levels follows the same point.
    if (DarkModeControl::Exists()) DarkModeControl::Instance()->FollowCharacter(centralPosCharacter());
    // Without the remote service both limits keep their default of 5 seconds. The truncation drops
    // fractions, so 7.9 would become 7.
    if (Brelvo::FirebaseService::FirebaseRemote::Exists()) {
        const auto& power = Brelvo::FirebaseService::FirebaseRemote::Instance()->powerIngame;
        limitTimeBuff = engine::TruncSaturated<int32_t>(power.countTimePower);
        limitTimeDeBuff = engine::TruncSaturated<int32_t>(power.countTimeNormal);
    }
    CheckLastLevelPlay();
}

void ZombieModeManager::OnRemove() {
    RegisterListeners(false);
    ISquadBattleState::Withdraw(this);
    IZombieBattleState::Withdraw(this);
}

void ZombieModeManager::RegisterListeners(bool add) {
    // Makes repeated calls harmless to the event table: a second add registers nothing twice, and
    // a removal without an earlier add does nothing.
    if (add == listening_) return;
    listening_ = add;
    // One table serves both directions, so an event added here is also removed when the component
    // goes. A listener registered elsewhere would miss that.
    const std::pair<EventID, EventCallback> listeners[] = {
        {EventID::PlayerDead, EventCallback(this, &ZombieModeManager::OnPlayerDead)},
        {EventID::Win, EventCallback(this, &ZombieModeManager::OnWin)},
        {EventID::Lose, EventCallback(this, &ZombieModeManager::OnLose)},
        {EventID::UpdateSetting, EventCallback(this, &ZombieModeManager::OnUpdateSetting)},
        {EventID::PlayerRevive, EventCallback(this, &ZombieModeManager::OnPlayerRevive)},
        {EventID::ShowPopupMuteAudioGameplay, EventCallback(this, &ZombieModeManager::OnShowPopupMute)},
        {EventID::ClosePopupUnMuteAudioGameplay, EventCallback(this, &ZombieModeManager::OnClosePopupUnMute)},
    };
    for (const auto& [id, callback] : listeners) {
        if (add)
            EventDispatcherExtension::RegisterListener(this, id, callback);
        else
            EventDispatcherExtension::RemoveListener(this, id, callback);
    }
}

void ZombieModeManager::PhysicsTick() {
    // The follow point and the marker stand still before play and after a result. They move again
    // once Revive has cleared the result flags.
    if (!isPlayGame || isWin || isLose) return;
    CalculateCentralPosCharacter();
    ShowLockOn();
}

// ---- Listeners --------------------------------------------------------------

void ZombieModeManager::OnPlayerDead(engine::Component*, const std::any& param) {
    CharacterZombieBase* member = nullptr;
    // any_cast matches the exact stored type and does not convert to a base class, so both pointer
    // types that a sender may post are tried. Any other payload leaves the member null.
    if (const auto* p = std::any_cast<CharacterZombieBase*>(&param)) {
        member = *p;
    } else if (const auto* c = std::any_cast<engine::Component*>(&param)) {
        member = dynamic_cast<CharacterZombieBase*>(*c);
    }
    // Stored before the check below, since that check may post Lose and a later Revive reads this
    // field. A null here makes Revive log a warning and return.
    characterDeadFinal = member;
    CheckCharacterDead();
}

void ZombieModeManager::OnWin(engine::Component*, const std::any&) {
    // The popup scheduled by Win is a delayed call, not a sequence. StopAllSequences then ends the
    // cheer and the wait for the teleports.
    Win();
    StopAllSequences();
    // A cheer cut short here would otherwise keep every later cheer away
    // after a revive.
    isCheer = false;
}

void ZombieModeManager::OnLose(engine::Component*, const std::any&) {
    Lose();
    StopAllSequences();
    isCheer = false;
}

void ZombieModeManager::OnUpdateSetting(engine::Component*, const std::any&) { ChangeJoystick(); }
// Revive posts this event after it has refilled listPlayer, which is the list BeNormal walks.
void ZombieModeManager::OnPlayerRevive(engine::Component*, const std::any&) { BeNormal(); }

void ZombieModeManager::OnShowPopupMute(engine::Component*, const std::any&) {
    isMuteAudioShowPopup = true;
    EventDispatcherExtension::PostEvent(this, EventID::ChangeAudioFollowPopup);
}

void ZombieModeManager::OnClosePopupUnMute(engine::Component*, const std::any&) { CheckPopupCloseEnableAudio(); }

// ---- ISquadBattleState --------------------------------------------------------

engine::Transform* ZombieModeManager::centralPosCharacter() const {
    engine::GameObject* point = centralPosCharacter_.get();
    return point ? &point->transform() : nullptr;
}

void ZombieModeManager::SetCentralPosCharacter(engine::GameObject* point) { centralPosCharacter_ = point; }

// WaitCharacterTeleted compares this count with the number of living members, so each member must
// report its teleport exactly once.
void ZombieModeManager::CharacterTeleted() { countCharacterTeleted += 1; }

void ZombieModeManager::RemoveCurrentMission() {
    if (MissionIngameManager::Exists()) MissionIngameManager::Instance()->RemoveCurrentMission();
}

// ---- Squad lists ----------------------------------------------------------------

void ZombieModeManager::PruneLists() {
    // Alive() on an entry tells whether its object still exists, not whether the character has
    // health. A dead member whose object remains is therefore not dropped here and has to leave
    // through RemovePlayerToList.
    std::erase_if(listPlayer, [](const engine::Ref<CharacterZombieBase>& m) { return !m.Alive(); });
    std::erase_if(listPlayerAlive, [](const engine::Ref<CharacterZombieBase>& m) { return !m.Alive(); });
    std::erase_if(listCharacterAliveTrans, [](const engine::Ref<engine::GameObject>& m) { return !m.Alive(); });
}

void ZombieModeManager::AddPlayerToList(CharacterZombieBase* member) {
    PruneLists();
    // A dead member is refused, so Revive has to bring the member back to life before adding it.
    if (!member || !member->IsAlive()) return;
    // Taken before the lists change, because afterwards the member would be found and the gate
    // order at the end would never be given.
    const bool joined = !Contains(listPlayerAlive, member);
    if (!Contains(listPlayer, member)) listPlayer.emplace_back(member);
    if (joined) listPlayerAlive.emplace_back(member);
    if (!Contains(listCharacterAliveTrans, &member->gameObject())) listCharacterAliveTrans.emplace_back(&member->gameObject());
    if (PhaseManager::Exists()) PhaseManager::Instance()->CheckMaxCountSpawnCharacterTeamate();
    // A member that joins while the squad walks out would otherwise never
    // teleport, and the wait for the teleports would never end.
    if (joined && gateWalk_ && !member->isMoveToGate) member->SetBotMoveToPos(&gateWalk_->transform());
}

void ZombieModeManager::RemovePlayerToList(CharacterZombieBase* member) {
    PruneLists();
    // A null member still prunes the lists and runs the teammate cap check.
    if (member) {
        std::erase_if(listPlayer, [member](const auto& m) { return m.Raw() == member; });
        std::erase_if(listPlayerAlive, [member](const auto& m) { return m.Raw() == member; });
        engine::GameObject* object = &member->gameObject();
        std::erase_if(listCharacterAliveTrans, [object](const auto& m) { return m.Raw() == object; });
    }
    if (PhaseManager::Exists()) PhaseManager::Instance()->CheckMaxCountSpawnCharacterTeamate();
}

bool ZombieModeManager::HasCharacterStartSpawn(int id) const {
    return std::any_of(listPlayerAlive.begin(), listPlayerAlive.end(),
                       [id](const auto& m) { return m.Alive() && m->characterID == id; });
}

std::vector<int> ZombieModeManager::ListIdCharacterAliveCanGetSkin() const {
    std::vector<int> ids;
    const GameData* data = GameData::I();
    if (!data) return ids;
    for (const auto& m : listPlayerAlive) {
        if (!m) continue;
        const int id = m->characterID;
        // Two members may share a character id, and the id is listed once, at the place of the
        // first of them.
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
        if (data->IsCharacterUnlocked(id) && !data->IsCharacterFullSkinWithID(id)) ids.push_back(id);
    }
    return ids;
}

bool ZombieModeManager::AllCharacterFullHealth() const {
    // An empty squad counts as being at full health, as do entries whose object is gone.
    return std::all_of(listPlayer.begin(), listPlayer.end(), [](const auto& m) { return !m || m->IsFullHealth(); });
}

void ZombieModeManager::SetAllCharacterStatus(bool active) {
    for (const auto& m : listPlayer) {
        if (!m) continue;
        if (active)
            m->ActiveStatus();
        else
            m->DisableStatus();
    }
}

void ZombieModeManager::SetPlayerCanShoot(bool canShoot) {
    for (const auto& m : listPlayerAlive)
        if (m) m->canShoot = canShoot;
}

void ZombieModeManager::SetPlayerCanMove(bool canMove) {
    for (const auto& m : listPlayerAlive)
        if (m) m->CharacterCanMove(canMove);
}

void ZombieModeManager::SetPlayerLayer(const std::string& sortingLayer) {
    for (const auto& m : listPlayerAlive)
        if (m) m->SetSortingLayer(sortingLayer);
}

// ---- Play -------------------------------------------------------------------------

void ZombieModeManager::PlayGame() {
    // Only the first call starts play. Another has no effect until ResetAll clears the flag.
    if (isPlayGame) return;
    isPlayGame = true;
    if (MissionIngameManager::Exists()) MissionIngameManager::Instance()->StartFindMission();
    PruneLists();
    for (const auto& m : listPlayer) {
        if (!m) continue;
        m->CharacterCanMove(true);
        m->canShoot = true;
        m->canAim = true;
    }
    isJoystickMove = true;
}

void ZombieModeManager::ResetAll() {
    // Clears the three flags and the two tallies only. The squad lists, the score and the use
    // counts keep their values.
    isPlayGame = false;
    isWin = false;
    isLose = false;
    coinCollect = 0;
    boomCollect = 0;
}

// ---- Counters -----------------------------------------------------------------------

int64_t ZombieModeManager::coinCollectEndGame() const {
    // The product is taken in single precision, as the bonus is a float.
    const float bonus = percentIncreaseCoinEndgame * static_cast<float>(coinCollect);
    // Only the bonus goes through a float, and the base stays an exact integer. With 101 coins and
    // a fraction of 0.5 the bonus is 50.5, cut to 50, and the result is 151.
    return coinCollect + engine::TruncSaturated<int64_t>(bonus);
}

void ZombieModeManager::CollectBoom(int64_t value) {
    boomCollect += value;
    EventDispatcherExtension::PostEvent(this, EventID::UpdateBoom);
}

// ---- End of battle ----------------------------------------------------------------------

void ZombieModeManager::HideLockOn() {
    if (lockOnObj) lockOnObj->SetActive(false);
}

void ZombieModeManager::Win() {
    // The first result stands: a win blocks a later loss and the other way round, until Revive or
    // ResetAll clears the flags.
    if (isWin || isLose) return;
    isWin = true;
    PruneLists();
    const auto members = listPlayer;  // a member's win may change the lists
    for (const auto& m : members)
        if (m) m->Win(nullptr);
    HideLockOn();
    engine::Invoke(*this, "ShowWin", kShowWinDelay, [this] { ShowWin(); });
}

void ZombieModeManager::ShowWin() {
    CanvasManager::PopAllLayer(eUILayer::Popup);
    // A skin takes the place of the plain win popup only when it is both newly unlocked and free.
    // CheckNewSkinCompleted hands the ones that are not free to the home view.
    if (isNewHaveSkinUnlock_ && isFreeSkin)
        CanvasManager::Push("Popup/NewUnlockItemPopup", {idCharForSkin_, idNewSkinUnlock_, true});
    else
        CanvasManager::Push("Popup/WinPopup");
}

void ZombieModeManager::Lose() {
    if (isLose || isWin) return;
    isLose = true;
    // Empties listPlayer, so nothing after this call may expect to find the squad there until
    // Revive has filled it again.
    StopCharacterAlive();
    HideLockOn();
    // The name is what Revive uses to cancel this call, so both places must spell it alike.
    engine::Invoke(*this, "ShowLose", kShowLoseDelay, [this] { ShowLose(); });
}

void ZombieModeManager::ShowLose() {
    CanvasManager::PopAllLayer(eUILayer::Popup);
    CanvasManager::Push("Popup/RevivePopup");
}

void ZombieModeManager::CheckCharacterDead() {
    // Deaths reported after the loss must not post Lose again or start a cheer.
    if (isLose) return;
    PruneLists();
    // Pruning removes destroyed members only, so the member that just died must have left
    // listPlayerAlive before this runs. Otherwise the last death would not be seen as a loss.
    if (listPlayerAlive.empty()) {
        EventDispatcherExtension::PostEvent(this, EventID::Lose);
        return;
    }
    if (!isCheer) StartSequence("DelayCheerAudio", DelayCheerAudio());
}

engine::Sequence ZombieModeManager::DelayCheerAudio() {
    // Holds back further cheers for 3 seconds in all, 1 before the sound and 2 after it. Deaths in
    // that time add none.
    isCheer = true;
    co_await engine::Wait::Seconds(kCheerDelay);
    // The squad may have changed during the delay, so it is checked again, and no cheer plays when
    // no one is left.
    PruneLists();
    if (!listPlayerAlive.empty() && AudioManager::Exists()) AudioManager::Instance()->Shot("Cheer");
    co_await engine::Wait::Seconds(kCheerRest);
    isCheer = false;
}

void ZombieModeManager::StopCharacterAlive() {
    listPlayer.clear();
    PruneLists();
    // A copy, because a member's Lose may change the list while the loop runs.
    const auto alive = listPlayerAlive;
    for (const auto& m : alive)
        if (m) m->Lose();
}

void ZombieModeManager::Revive() {
    CharacterZombieBase* revived = characterDeadFinal.get();
    // Covers an unknown or destroyed member as well as one already brought back. In those cases
    // the loss and its pending popup stay as they are.
    if (!revived || !revived->isDead) {
        engine::Log::Warning("ZombieModeManager: Revive with no dead member; nothing to bring back");
        return;
    }
    // Cleared so that a second call cannot revive the same member again.
    characterDeadFinal.Reset();
    // Back in play before the revive popup was due: it must not open now.
    engine::CancelInvoke(*this, "ShowLose");
    // Must come before AddPlayerToList, which refuses a member that is not alive.
    revived->Revive();
    AddPlayerToList(revived);
    engine::Transform* gate = gateWalkTarget();
    const auto alive = listPlayerAlive;
    for (const auto& m : alive) {
        if (!m) continue;
        // A member past the gate is dancing out or gone; it counts itself.
        if (gate && m->isTransitionTeleport) continue;
        m->FollowNotDead();
        // Puts the member back into listPlayer, which the loss emptied. It is still in
        // listPlayerAlive, so it does not count as newly joined and the gate order has to be given
        // separately below.
        AddPlayerToList(m.get());
        if (gate) m->SetBotMoveToPos(gate);
    }
    isWin = false;
    isLose = false;
    // The loss stopped the wait for the teleports; the walk goes on, so must it.
    if (gate) StartWaitCharacterTeleted();
    // Posted once the lists and flags are restored, since the listener here resets stats through
    // listPlayer.
    EventDispatcherExtension::PostEvent(this, EventID::PlayerRevive);
    if (PhaseManager::Exists()) PhaseManager::Instance()->CheckCompletedAll();
}

void ZombieModeManager::SetAllCharacterMoveCenterGateComplete(engine::Transform* gate) {
    // Remembered so that later joiners and a revive can be sent to the same gate. A null gate ends
    // that, though the wait below still starts.
    gateWalk_ = gate ? &gate->gameObject() : nullptr;
    PruneLists();
    const auto alive = listPlayerAlive;
    for (const auto& m : alive)
        if (m) m->SetBotMoveToPos(gate);
    StartWaitCharacterTeleted();
}

engine::Transform* ZombieModeManager::gateWalkTarget() const {
    engine::GameObject* gate = gateWalk_.get();
    return gate ? &gate->transform() : nullptr;
}

void ZombieModeManager::StartWaitCharacterTeleted() {
    // The old wait goes first, so that two waits never run side by side and report the end twice.
    StopSequence("WaitCharacterTeleted");
    StartSequence("WaitCharacterTeleted", WaitCharacterTeleted());
}

engine::Sequence ZombieModeManager::WaitCharacterTeleted() {
    co_await engine::Wait::Until([this] {
        PruneLists();
        // Tested against the current squad, so a loss can also end the wait: with 4 alive and 3
        // teleported it goes on, and if the fourth is removed, 3 >= 3 ends it. An empty squad
        // passes at once.
        return countCharacterTeleted >= static_cast<int32_t>(listPlayerAlive.size());
    });
    if (PhaseManager::Exists()) PhaseManager::Instance()->CheckWin();
}

void ZombieModeManager::BeNormal() {
    engine::Log::Info("Normal State !!");
    GameData* data = GameData::I();
    if (!data) return;
    PruneLists();
    for (const auto& m : listPlayer) {
        if (!m || !m->characterData) continue;
        // The saved level is looked up through the config of the member's type, not through its
        // characterID.
        const CharConfig* config = data->GetConfigCharacterByType(m->type);
        if (!config) continue;
        const CharacterData* saved = data->GetCharacterData(config->id);
        if (!saved) continue;
        for (const CharacterStatsInfo& row : m->characterData->characterStatsInfos) {
            // Only rows of the saved level are applied. They overwrite damage, critical percentage
            // and shoot speed, and a level with no row leaves the member as it is.
            if (row.level != saved->level) continue;
            m->SetDameShoot(row.damage);
            m->SetPercentCriticalDamage(row.percentCriticalDamage);
            m->SetShootSpeed(row.shootSpeed);
        }
    }
}

// ---- Loss count per level ------------------------------------------------------------

void ZombieModeManager::CheckCountLose() {
    const GameData* data = GameData::I();
    // Counts only while the recorded level is still the current one. Both values outlive the
    // scene, so retries add up: two losses on one level make IsLoseSetEasyLevel true.
    if (data && lastLevelPlay == data->CurrentLevel()) totalCountLoseWithLevel = totalCountLoseWithLevel + 1;
}

void ZombieModeManager::CheckLastLevelPlay() {
    const GameData* data = GameData::I();
    // Returning to the same level keeps the count. A different level is recorded and starts again
    // from 0.
    if (!data || lastLevelPlay == data->CurrentLevel()) return;
    lastLevelPlay = data->CurrentLevel();
    totalCountLoseWithLevel = 0;
}

// ---- News for the home view -------------------------------------------------------------

void ZombieModeManager::CheckNewCharacterRescue(int id) {
    const GameData* data = GameData::I();
    // A character already unlocked is no news and leaves the earlier news untouched.
    if (!data || data->IsCharacterUnlocked(id)) return;
    newCharacterAvailable = true;
    idNewCharacterRescue = id;
}

void ZombieModeManager::CheckNewCharacterRescue() {
    const GameData* data = GameData::I();
    // Needs the flag set by the overload that takes an id. The id published to the home view is
    // then the next unlockable one, which may differ from the id given there.
    if (!newCharacterAvailable || !data || data->AllCharacterUnlocked()) return;
    const int next = data->NextIdCharacterCanUnlock();
    // Here -1 means that there is no character to offer, and the home view is told nothing.
    if (next == -1) return;
    idNewCharacterRescue = next;
    HomePopupNews::newCharacterAvailable = true;
    HomePopupNews::newCharacterRescueID = next;
}

void ZombieModeManager::SetNewSkinUnlock(int idChar, int idSkin) {
    idCharForSkin_ = idChar;
    isNewHaveSkinUnlock_ = true;
    idNewSkinUnlock_ = idSkin;
}

void ZombieModeManager::CheckNewSkinCompleted() {
    // A free skin is presented by ShowWin instead, so it is neither announced at home nor saved
    // here.
    if (!isNewHaveSkinUnlock_ || isFreeSkin) return;
    HomePopupNews::newSkin = true;
    HomePopupNews::idCharacterSkin = idCharForSkin_;
    HomePopupNews::idNewSkin = idNewSkinUnlock_;
    if (GameData* data = GameData::I()) {
        data->SetLevelGetNewSkin(data->CurrentLevel());
        data->SetSkinCharacterGetNew(idCharForSkin_, idNewSkinUnlock_);
    }
}

// ---- Booster bonuses -------------------------------------------------------------------

void ZombieModeManager::SetPercentIncreaseCoinEndgame() {
    percentIncreaseCoinEndgame = ItemIngameStatsConfig::PercentIncreaseCoinEndgame;
}

void ZombieModeManager::SetPercentIncreaseTotalDamageTeamate() {
    // Stored first, then applied to the members alive now. AddPlayerToList does not apply it to
    // those who join later.
    percentIncreaseTotalDamageTeamate = ItemIngameStatsConfig::PercentIncreaseTotalDamageTeamate;
    for (const auto& m : listPlayerAlive)
        if (m) m->InscreaseDameShootWithPercent(percentIncreaseTotalDamageTeamate);
}

void ZombieModeManager::SetPercentIncreaseHPTeamate() {
    percentIncreaseHPTeamate = ItemIngameStatsConfig::PercentIncreaseHPTeamate;
    for (const auto& m : listPlayerAlive)
        if (m) m->InscreaseMaxHealthWithPercent(percentIncreaseHPTeamate);
}

void ZombieModeManager::SetPercentIncreaseSpeedTeamate() {
    percentIncreaseSpeedTeamate = ItemIngameStatsConfig::PercentIncreaseSpeedTeamate;
    for (const auto& m : listPlayerAlive)
        if (m) m->InscreaseMaxSpeedWithPercent(percentIncreaseSpeedTeamate);
}

// ---- Item slot 3 --------------------------------------------------------------------------

void ZombieModeManager::CollectItemSlot3(ItemIngameType itemType) {
    if (itemCollectTypeSlot3 != ItemIngameType::None) return;
    itemCollectTypeSlot3 = itemType;
    if (IBattleDisplay* display = IBattleDisplay::Current()) display->SetItemUseSlot3(itemType);
}

// ---- Battle audio ---------------------------------------------------------------------------

void ZombieModeManager::CheckPopupCloseEnableAudio() {
    // Closing one popup must not bring the sound back while the other one is still open, so the
    // mute stays until neither shows.
    if (CanvasManager::IsPopupShow("Popup/CharacterPopup") || CanvasManager::IsPopupShow("Popup/IAPShopPopup")) return;
    isMuteAudioShowPopup = false;
    EventDispatcherExtension::PostEvent(this, EventID::ChangeAudioFollowPopup);
}

// ---- Power cycle ---------------------------------------------------------------------------

void ZombieModeManager::Pow(int index) {
    PruneLists();
    // Also covers an empty squad, for which CountTimePow passes index 0.
    if (index < 0 || index >= static_cast<int>(listPlayerAlive.size())) return;
    characterPowing = listPlayerAlive[static_cast<size_t>(index)];
    if (characterPowing) characterPowing->Pow();
}

void ZombieModeManager::DeBuffPow(int) {
    // The index is ignored because positions shift when members leave. The member powered up is
    // held by reference and is powered down only if it is still among the living.
    CharacterZombieBase* member = characterPowing.get();
    if (member && Contains(listPlayerAlive, member)) member->DePow();
}

namespace {
bool CanPower() {
    using Brelvo::FirebaseService::FirebaseRemote;
    // Counts as off when the remote service does not exist.
    return FirebaseRemote::Exists() && FirebaseRemote::Instance()->powerIngame.canPower;
}
}  // namespace

engine::Sequence ZombieModeManager::DelayPow() {
    // The remote switch is read, but whatever it says the cycle goes on.
    if (!CanPower()) co_await engine::Wait::NextFrame();
    countDownTimeDePow = 0;
    while (countDownTimeDePow < limitTimeDeBuff) {
        co_await engine::Wait::Seconds(1);
        countDownTimeDePow += 1;
        if (IBattleDisplay* display = IBattleDisplay::Current()) display->CheckPowTime(countDownTimeDePow, limitTimeDeBuff);
    }
    // One more second passes after the display has reached its limit, so a limit of 5 gives 6
    // seconds before the power phase.
    co_await engine::Wait::Seconds(1);
    StartSequence("CountTimePow", CountTimePow());
}

engine::Sequence ZombieModeManager::CountTimePow() {
    if (!CanPower()) co_await engine::Wait::NextFrame();
    PruneLists();
    const int alive = static_cast<int>(listPlayerAlive.size());
    const int index = alive > 0 ? engine::Random::Range(0, alive) : 0;
    Pow(index);
    // Counts down, unlike the rest phases, so the display sees a value falling from the limit to
    // 0.
    countDownTimePow = limitTimeBuff;
    while (countDownTimePow > 0) {
        co_await engine::Wait::Seconds(1);
        countDownTimePow -= 1;
        if (IBattleDisplay* display = IBattleDisplay::Current()) display->CheckPowTime(countDownTimePow, limitTimeBuff);
    }
    // The two phases start each other in turn and neither has an end of its own, so the cycle runs
    // until its sequences are stopped.
    StartSequence("CountTimeDePow", CountTimeDePow(index));
}

engine::Sequence ZombieModeManager::CountTimeDePow(int index) {
    DeBuffPow(index);
    countDownTimeDePow = 0;
    while (countDownTimeDePow < limitTimeDeBuff) {
        co_await engine::Wait::Seconds(1);
        countDownTimeDePow += 1;
        if (IBattleDisplay* display = IBattleDisplay::Current()) display->CheckPowTime(countDownTimeDePow, limitTimeDeBuff);
    }
    co_await engine::Wait::Seconds(1);
    StartSequence("CountTimePow", CountTimePow());
}

std::vector<engine::GameObject*> ZombieModeManager::AliveMemberObjects() const {
    std::vector<engine::GameObject*> out;
    out.reserve(listPlayerAlive.size());
    // Checks isDead as well as the list, so a member that died but has not been removed yet is
    // left out. The result holds plain pointers, valid only while those objects exist.
    for (const auto& member : listPlayerAlive)
        if (CharacterZombieBase* m = member.get(); m && !m->isDead) out.push_back(&m->gameObject());
    return out;
}
